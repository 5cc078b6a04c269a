// The abort dialog of a serial job to the simulated device, shown by the GUI
// backend on a real X server: the bytes shown go up while the job sends,
// and Cancel clicked by real input (then Yes to the question) stops the job
// after the string it was sending.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "platform/ui/backend.h"
#include "platform/ui/backend_choice.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/win_constants.h"
#include "support/screen.h"
#include "support/serial_fixture.h"
#include "transport/abort_dialog.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"

namespace {

constexpr const char* kXonJob = "[Port Setup]\nPort=0\ncommset=9600,n,8,1,x\nTXThreshold=100\nTXLumps=1\n";
constexpr int kBytesLabel = 425;

int Scale(int value, int base, int divisor) { return (value * base + divisor / 2) / divisor; }

// The user clicks Cancel (template place 63,50 50x14), answers Yes to the
// question (Alt+Y: its default button is No), and the device then lets the line
// go (whatever happened, so that the job ends).
void UserCancels(const std::string& display, int base_x, int base_y, SerialSimulator* device, bool* done) {
  struct Release {
    SerialSimulator* device;
    ~Release() { device->Send("\x11"); }  // XON
  } release{device};
  std::string dialog = screen::Xdotool(display, {"search", "--sync", "--onlyvisible", "--name", "Cutting"});
  if (dialog.empty() || dialog.find('\n') != std::string::npos) return;
  int x = Scale(63, base_x, 4) + Scale(50, base_x, 4) / 2, y = Scale(50, base_y, 8) + Scale(14, base_y, 8) / 2;
  screen::Xdotool(display, {"mousemove", "--window", dialog, std::to_string(x), std::to_string(y), "click", "1"});
  std::string box = screen::Xdotool(display, {"search", "--sync", "--onlyvisible", "--name", "Pausing"});
  if (box.empty()) return;
  screen::Xdotool(display, {"windowfocus", box});
  screen::Xdotool(display, {"key", "alt+y"});
  *done = true;
}

std::string ShownText(ui::Backend* gui, HWND control) {
  ui::WidgetInfo info;
  return gui->Describe(control, &info) ? info.text : "(nothing shown)";
}

TEST(AbortDialogOnScreen, ProgressShowsAndARealCancelStopsAfterTheString) {
  screen::Session screen_session = screen::StartSession();
  if (!screen_session.skipped.empty()) GTEST_SKIP() << screen_session.skipped;
  ASSERT_EQ(screen_session.failed, "");
  screen::Xvfb& server = *screen_session.server;
  ui::Backend* gui = screen_session.gui;

  SerialBase base(kXonJob);
  ui::SetBackend(gui);
  const std::string first = "IN;";
  const std::string second(2000, 'a');
  const std::string third(20000, 'b');
  // The device holds the line once the second string is there, so that the
  // third is begun while it is held (however fast the port writes) until
  // the user is done.
  base.device().XoffAt(first.size() + second.size(), 600000);
  OutputJobRecord job = JobFor("sign.tsd");
  ASSERT_EQ(StartPrinter(MainWindow(), 0, &job), 1);
  HWND dialog = transport::AbortDialogWindow();
  ASSERT_NE(dialog, nullptr);
  HWND bytes = ui::GetDlgItem(dialog, kBytesLabel);

  sendstr(first.c_str());
  std::string after_first = ShownText(gui, bytes);
  bsendstr(second.data(), static_cast<int32_t>(second.size()));
  std::string after_second = ShownText(gui, bytes);
  EXPECT_EQ(after_second, ui::DlgItemText(dialog, kBytesLabel));
  EXPECT_NE(after_first, after_second);
  EXPECT_NE(after_second.find("2003"), std::string::npos) << after_second;

  int base_x = 0, base_y = 0;
  gui->DialogBaseUnits("MS Sans Serif", 8, &base_x, &base_y);
  bool done = false;
  ASSERT_TRUE(base.device().WaitForOutputStopped(kDeviceWaitMs));
  std::thread user(UserCancels, server.display(), base_x, base_y, &base.device(), &done);
  bsendstr(third.data(), static_cast<int32_t>(third.size()));
  user.join();
  EXPECT_TRUE(done);
  EXPECT_EQ(GetAbortFlag(), 1);
  EXPECT_EQ(sendstr("PU;"), 1);  // nothing more goes out
  EXPECT_EQ(EndPrinter(MainWindow()), 1);
  ASSERT_TRUE(base.device().WaitForAllWritten(kDeviceWaitMs));
  EXPECT_TRUE(base.device().Received() == first + second + third);
  ui::SetBackend(nullptr);
}

}  // namespace
