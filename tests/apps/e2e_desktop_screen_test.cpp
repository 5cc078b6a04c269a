// tesout gui on a real X server of the test's own (Xvfb), driven by real
// keys (xdotool) through real Qt widgets: the sign opened through the Open
// dialog and cut reaches the simulated cutter on COM1 whole; a second cut,
// held by the device, stopped with the window's Stop, ends through the
// abort path.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <string>

#include "support/e2e_child.h"
#include "support/e2e_golden.h"
#include "support/e2e_process.h"
#include "support/screen.h"
#include "support/serial_simulator.h"

namespace {

// The top-level window whose title is exactly title, or "" (xdotool waits
// for it up to its minute).
std::string WindowNamed(const std::string& display, const std::string& title) {
  std::string found = screen::Xdotool(display, {"search", "--sync", "--onlyvisible", "--name", "^" + title + "$"});
  return found.find('\n') == std::string::npos && found != "ok" ? found : "";
}

// Keys typed into window (focused first).
void Keys(const std::string& display, const std::string& window, const std::string& keys) {
  screen::Xdotool(display, {"windowfocus", "--sync", window});
  screen::Xdotool(display, {"key", "--delay", "50", keys});
}

TEST(DesktopOnScreen, OpenThroughTheDialogCutAndStop) {
  std::string missing = !screen::HaveProgram("Xvfb") || !screen::HaveProgram("xdotool") ? "Xvfb or xdotool missing" : "";
  if (!missing.empty()) GTEST_SKIP() << missing << " (scripts/deps.sh installs them)";
  const std::string golden = ReadWholeFile(GoldenPath("sign_cutter.plt"));
  ASSERT_FALSE(golden.empty());
  screen::Xvfb server;
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  const std::string& display = server.display();
  SerialSimulator device;
  TempDir dir;
  const std::string base = dir / "base";
  CopyTree(ExampleBase(), base);
  ASSERT_TRUE(ReplaceLineStarting(base + "/tesmira5.ini", "COM1=", "COM1=" + device.port_path()));
  const std::string sign = SourcePath("examples/base/designs/sign.tsd");

  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("WAYLAND_DISPLAY");
  ChildProcess window;
  ASSERT_TRUE(window.Start(TesoutPath(), {"gui", "--ui", "gui", "--base", base, "--device", "0", "--size", "760x560"}));
  std::string frame = WindowNamed(display, "tesout");
  ASSERT_NE(frame, "") << window.Wait(1000).err;

  // Open...: Alt+O, the path typed into the dialog's file name, Enter.
  Keys(display, frame, "alt+o");
  std::string open = WindowNamed(display, "Open");
  ASSERT_NE(open, "");
  screen::Xdotool(display, {"windowfocus", "--sync", open});
  screen::Xdotool(display, {"type", "--delay", "10", "--", sign});
  Keys(display, open, "Return");
  ASSERT_NE(WindowNamed(display, "tesout - " + sign), "") << "the design did not open";

  // Cut: Alt+C; every byte of the job reaches the device.
  Keys(display, frame, "alt+c");
  ASSERT_TRUE(device.WaitForBytes(golden.size(), 60000)) << window.Wait(1000).err;
  EXPECT_TRUE(SameBytes("received by the device", golden, device.Received()));

  // Cut again; the device holds the line with XOFF before the job begins
  // (the terminal would take the whole job before the device could stop it
  // a few lines in), the user presses Stop (Alt+T) while the job waits, and
  // once the window says it is stopping the device lets the line go.
  const std::size_t hold_at = golden.size();
  device.XoffAt(hold_at, 600000);
  ASSERT_TRUE(device.WaitForOutputStopped(kDeviceWaitMs));
  Keys(display, frame, "alt+c");
  ASSERT_NE(WindowNamed(display, "Cutting: tesout - " + sign), "") << "the cut did not start";
  Keys(display, frame, "alt+t");
  ASSERT_NE(WindowNamed(display, "Stopping: tesout - " + sign), "") << "Stop was not taken" << window.Wait(1000).err;
  device.Send("\x11");  // XON
  // The aborted job's end reaches the device (at most a minute's wait).
  const std::string ending = "PU;SP0;\n";
  for (int wait = 0; wait < 600; ++wait) {
    std::string got = device.Received();
    if (got.size() > hold_at && got.compare(got.size() - ending.size(), ending.size(), ending) == 0) break;
    device.WaitForBytes(got.size() + 1, 100);
  }
  ASSERT_NE(WindowNamed(display, "tesout - " + sign), "") << "the job did not end";
  window.Signal(SIGTERM);
  window.Signal(SIGTERM);
  ProcessResult r = window.Wait(20000);
  EXPECT_NE(r.err.find("tesout: done: " + std::to_string(golden.size()) + " bytes to COM1 (" + device.port_path() +
                       ")"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("tesout: the job was aborted"), std::string::npos) << r.err;

  // The second job as the device got it: whole lines of the job, then the
  // pen lifted and the device's end of job.
  std::string second = device.Received().substr(golden.size());
  ASSERT_GE(second.size(), ending.size());
  EXPECT_EQ(second.substr(second.size() - ending.size()), ending) << second;
  std::size_t kept = second.size() - ending.size();
  while (kept > 1 && second.compare(second.rfind('\n', kept - 2) + 1, 2, "PU") == 0) {
    kept = second.rfind('\n', kept - 2) + 1;
  }
  EXPECT_EQ(second.compare(0, kept, golden, 0, kept), 0) << second;
  EXPECT_GE(kept, hold_at - golden.size());
  EXPECT_LT(second.size(), golden.size());
}

}  // namespace
