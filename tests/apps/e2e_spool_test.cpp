// A spooled job end to end: the cutter set to spool mode 1, `tesout plot`
// writes the spool file and starts the spooler installed beside it, and the
// spooler sends the job to the cutter's serial port, a pseudo-terminal
// whose far end is the simulated device. The device gets the same bytes as
// the cutter's golden file by the time `plot --wait` ends; a job for a port
// that is not there fails with the port's reason, shown by `plot --wait`
// and `spool show`, and `spool retry` sends it once the port is there.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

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

// The cutter of a copy of the example base set to spool mode 1, its COM1
// at port_path; the spool files and the spooler's watch in the local spool
// directory of a runtime directory of the test's own (XDG_RUNTIME_DIR of
// every run), which the first job creates.
class SpooledCutter {
 public:
  explicit SpooledCutter(const std::string& port_path)
      : base_(dir_ / "base"), run_(dir_ / "run"), spool_(run_ + "/tesout-spool") {
    CopyTree(ExampleBase(), base_);
    std::filesystem::create_directory(run_);
    EXPECT_TRUE(ReplaceLineStarting(base_ + "/tesmira5.ini", "COM1=", "COM1=" + port_path));
    EXPECT_TRUE(ReplaceLineStarting(base_ + "/devices/vinyl_cutter.ini", "Spool=", "Spool=1"));
  }
  ~SpooledCutter() {
    const pid_t spooler = transport::ReadSpoolerPid(transport::SpoolerPidFilePath(base_));
    if (transport::IsSpoolerProcess(spooler)) kill(spooler, SIGTERM);
  }
  ProcessResult Run(std::vector<std::string> args) {
    args.insert(args.begin() + 1, {"--base", base_});
    return RunTesoutWithEnvironment({"XDG_RUNTIME_DIR=" + run_}, args, kEventMs);
  }
  const std::string& base() const { return base_; }
  const std::string& spool() const { return spool_; }

 private:
  TempDir dir_;
  std::string base_, run_, spool_;
};

// The spool name in a line of `tesout spool list`, "" when none.
std::string JobName(const std::string& list_line) { return list_line.substr(0, list_line.find(' ')); }

TEST(SpoolJob, ReachesTheDeviceThroughTheSpooler) {
  const std::string golden = ReadWholeFile(GoldenPath("sign_cutter.plt"));
  ASSERT_FALSE(golden.empty());
  SerialSimulator device;
  SpooledCutter cutter(device.port_path());
  // --wait: the job has gone out when tesout ends.
  ProcessResult r = cutter.Run({"plot", "--wait", SourcePath("examples/base/designs/sign.tsd")});
  EXPECT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = MessageLines(r.err);
  ASSERT_EQ(lines.size(), 2u) << r.err;
  const std::string sent_to = "tesout: output sent to the spooler for COM1 (" + device.port_path() + ") as SPL";
  EXPECT_EQ(lines[0].rfind(sent_to, 0), 0u) << lines[0];
  const std::string name = lines[0].substr(sent_to.size() - 3);
  EXPECT_EQ(lines[1], "tesout: " + name + ": sent (" + std::to_string(golden.size()) + " bytes)");
  EXPECT_EQ(device.ReceivedCount(), golden.size());
  EXPECT_TRUE(SameBytes("received by the device", golden, device.Received()));
  struct stat st;
  ASSERT_EQ(lstat(cutter.spool().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u) << "the local spool directory is private";

  ProcessResult list = cutter.Run({"spool", "list"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("  sent    COM1:"), std::string::npos) << list.out;

  const pid_t spooler = transport::ReadSpoolerPid(transport::SpoolerPidFilePath(cutter.base()));
  ASSERT_TRUE(transport::IsSpoolerProcess(spooler));
  kill(spooler, SIGTERM);
  EXPECT_TRUE(WaitUntil([&] { return !transport::IsSpoolerProcess(spooler); }, kEventMs));
  EXPECT_FALSE(FileExists(transport::SpoolerPidFilePath(cutter.base())));
  for (const auto& entry : std::filesystem::directory_iterator(cutter.spool())) {
    EXPECT_EQ(entry.path().extension(), ".state") << "only the sent job's record stays: " << entry.path();
  }
}

// The cutter is not connected: `plot --wait` ends with the spooler's
// reason, `spool show` gives it too, and once the cutter is there `spool
// retry` sends the same job.
TEST(SpoolJob, AJobForAMissingPortFailsWithItsReasonAndGoesOutOnRetry) {
  SerialSimulator device;
  TempDir elsewhere;
  const std::string missing = elsewhere / "ttyUSB7";
  SpooledCutter cutter(missing);
  ProcessResult r = cutter.Run({"plot", "--wait", SourcePath("examples/base/designs/sign.tsd")});
  EXPECT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.status, 1) << r.err;
  const std::vector<std::string> lines = MessageLines(r.err);
  ASSERT_EQ(lines.size(), 2u) << r.err;
  EXPECT_NE(lines[1].find(": failed: the port COM1:"), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find("could not be opened: COM1 (" + missing + "): no such device"), std::string::npos)
      << lines[1];

  ProcessResult list = cutter.Run({"spool", "list"});
  ASSERT_EQ(MessageLines(list.out).size(), 1u) << list.out;
  const std::string name = JobName(list.out);
  EXPECT_NE(list.out.find("  failed  COM1:"), std::string::npos) << list.out;
  ProcessResult show = cutter.Run({"spool", "show", name});
  EXPECT_EQ(show.status, 0) << show.err;
  EXPECT_NE(show.out.find("state     failed\nreason    the port COM1:"), std::string::npos) << show.out;

  std::filesystem::create_symlink(device.port_path(), missing);
  ProcessResult retry = cutter.Run({"spool", "retry", name});
  EXPECT_EQ(retry.status, 0) << retry.err;
  const std::string golden = ReadWholeFile(GoldenPath("sign_cutter.plt"));
  EXPECT_TRUE(device.WaitForBytes(golden.size(), kEventMs));
  EXPECT_TRUE(WaitUntil([&] { return cutter.Run({"spool", "list"}).out.find("  sent  ") != std::string::npos; }, kEventMs));
  EXPECT_TRUE(SameBytes("received by the device", golden, device.Received()));
  ProcessResult again = cutter.Run({"spool", "cancel", name});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(MessageLines(again.err), std::vector<std::string>{"tesout: " + name + " was sent already"});
}

#else

TEST(SpoolJob, ReachesTheDeviceThroughTheSpooler) {
  GTEST_SKIP() << "the serial device simulator (tests/transport/support/serial_simulator.cpp) is not in this tree";
}

TEST(SpoolJob, AJobForAMissingPortFailsWithItsReasonAndGoesOutOnRetry) {
  GTEST_SKIP() << "the serial device simulator is not in this tree";
}

#endif

}  // namespace
