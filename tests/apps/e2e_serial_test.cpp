// A job on the cutter's serial port, configured in [Ports] to a
// pseudo-terminal whose far end is the simulated device: every byte of the
// job arrives, in order, the same bytes as the cutter's golden file, also
// when the device holds the line with XOFF for a while.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e_golden.h"
#include "support/e2e_process.h"

#ifdef TES_HAVE_SERIAL_SIMULATOR
#include "support/serial_simulator.h"
#endif

namespace {

#ifdef TES_HAVE_SERIAL_SIMULATOR

// Plots the sign on the default device (the cutter on COM1) with COM1 on the
// simulator; returns the bytes the device received.
std::string PlotToSimulator(SerialSimulator& device) {
  TempDir dir;
  const std::string base = dir / "base";
  CopyTree(ExampleBase(), base);
  EXPECT_TRUE(ReplaceLineStarting(base + "/tesmira5.ini", "COM1=", "COM1=" + device.port_path()));
  ProcessResult r = RunTesout({"plot", "--base", base, SourcePath("examples/base/designs/sign.tsd")});
  EXPECT_TRUE(r.exited) << "signal " << r.signal << (r.timed_out ? " (timed out)" : "") << "\n" << r.err;
  EXPECT_EQ(r.status, 0) << r.err;
  // The one line says where the output went.
  EXPECT_EQ(MessageLines(r.err), std::vector<std::string>{"tesout: output sent to COM1 (" + device.port_path() + ")"})
      << r.err;
  // The port is drained before tesout ends; the simulator's reader may
  // still be behind.
  EXPECT_TRUE(device.WaitForAllWritten(kDeviceWaitMs));
  return device.Received();
}

TEST(SerialJob, ReachesTheDeviceComplete) {
  const std::string golden = ReadWholeFile(GoldenPath("sign_cutter.plt"));
  ASSERT_FALSE(golden.empty());
  SerialSimulator device;
  std::string received = PlotToSimulator(device);
  EXPECT_TRUE(SameBytes("received by the device", golden, received));
}

TEST(SerialJob, ReachesTheDeviceCompleteThroughAnXoffHold) {
  const std::string golden = ReadWholeFile(GoldenPath("sign_cutter.plt"));
  ASSERT_FALSE(golden.empty());
  SerialSimulator device;
  device.XoffAt(golden.size() / 3, 200);
  std::string received = PlotToSimulator(device);
  EXPECT_NE(device.CountAtXoff(), static_cast<std::size_t>(-1)) << "the device never held the line";
  EXPECT_TRUE(SameBytes("received by the device", golden, received));
}

#else

TEST(SerialJob, ReachesTheDeviceComplete) {
  GTEST_SKIP() << "the serial device simulator (tests/transport/support/serial_simulator.cpp) is not in this tree";
}

#endif

}  // namespace
