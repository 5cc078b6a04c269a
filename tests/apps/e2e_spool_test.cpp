// A spooled job end to end: the cutter set to spool mode 1, `tesout plot`
// writes the spool file and starts the spooler installed beside it, and the
// spooler sends the job to the cutter's serial port, a pseudo-terminal
// whose far end is the simulated device. The device gets the same bytes as
// the cutter's golden file.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/e2e_golden.h"
#include "support/e2e_process.h"
#include "transport/spooler_finder.h"

#ifdef TES_HAVE_SERIAL_SIMULATOR
#include "support/serial_simulator.h"
#endif

namespace {

#ifdef TES_HAVE_SERIAL_SIMULATOR

constexpr int kEventMs = 60000;

bool WaitUntil(const std::function<bool()>& condition, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(SpoolJob, ReachesTheDeviceThroughTheSpooler) {
  const std::string golden = ReadWholeFile(GoldenPath("sign_cutter.plt"));
  ASSERT_FALSE(golden.empty());
  SerialSimulator device;
  TempDir dir;
  const std::string base = dir / "base", run = dir / "run", spool = run + "/tesout-spool";
  CopyTree(ExampleBase(), base);
  std::filesystem::create_directory(run);
  ASSERT_TRUE(ReplaceLineStarting(base + "/tesmira5.ini", "COM1=", "COM1=" + device.port_path()));
  ASSERT_TRUE(ReplaceLineStarting(base + "/devices/vinyl_cutter.ini", "Spool=", "Spool=1"));
  // The spool files and the spooler's watch: the local spool directory in a
  // runtime directory of the test's own.
  const char* old_runtime = std::getenv("XDG_RUNTIME_DIR");
  const std::string kept = old_runtime != nullptr ? old_runtime : "";
  setenv("XDG_RUNTIME_DIR", run.c_str(), 1);
  ProcessResult r = RunTesout({"plot", "--base", base, SourcePath("examples/base/designs/sign.tsd")});
  if (old_runtime != nullptr) setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
  else unsetenv("XDG_RUNTIME_DIR");
  EXPECT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(MessageLines(r.err),
            std::vector<std::string>{"tesout: output sent to the spooler for COM1 (" + device.port_path() + ")"})
      << r.err;

  device.WaitForBytes(golden.size(), kEventMs);
  const std::string log = base + "/" + transport::kSpoolerLogFileName;
  EXPECT_TRUE(WaitUntil([&] { return ReadWholeFile(log).find(" sent\n") != std::string::npos; }, kEventMs))
      << ReadWholeFile(log);
  EXPECT_TRUE(SameBytes("received by the device", golden, device.Received()));

  const pid_t spooler = transport::ReadSpoolerPid(transport::SpoolerPidFilePath(base));
  ASSERT_TRUE(transport::IsSpoolerProcess(spooler));
  kill(spooler, SIGTERM);
  EXPECT_TRUE(WaitUntil([&] { return !transport::IsSpoolerProcess(spooler); }, kEventMs));
  EXPECT_FALSE(FileExists(transport::SpoolerPidFilePath(base)));
  EXPECT_TRUE(std::filesystem::is_empty(spool));
}

#else

TEST(SpoolJob, ReachesTheDeviceThroughTheSpooler) {
  GTEST_SKIP() << "the serial device simulator (tests/transport/support/serial_simulator.cpp) is not in this tree";
}

#endif

}  // namespace
