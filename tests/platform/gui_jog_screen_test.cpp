// The JOGZ dialog driven by a real user on a real X server (Xvfb, input by
// xdotool) through the GUI backend, and by the scripted user headless: the
// same steps give the same result, the same moves and the same stored
// position.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tesout/job.h"
#include "platform/ui/backend.h"
#include "platform/ui/backend_choice.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/win_constants.h"
#include "resources/jogz.h"
#include "support/job_bench.h"
#include "support/screen.h"

namespace {

using namespace resources;
using ui::script::Action;

struct Step {
  enum What { kType, kClick, kArrowDown } what;
  int id;
  const char* text;
  int x, y, cx, cy;  // the control in the template, dialog units
};

// Fields X and Y typed, Set, the z bar's down arrow, OK.
const Step kSteps[] = {
    {Step::kType, kJogFieldX, "-3", 50, 7, 45, 12},
    {Step::kType, kJogFieldY, "2.5", 50, 24, 45, 12},
    {Step::kClick, kJogSet, nullptr, 93, 80, 38, 14},
    {Step::kArrowDown, kJogBarZ, nullptr, 147, 14, 11, 40},
    {Step::kClick, IDOK, nullptr, 7, 80, 38, 14},
};

struct Outcome {
  int initial;
  std::string sent;
  std::string stored;
};

BenchDevice JogRouter() {
  BenchDevice device;
  device.setup = "JOGZ=1\nXYMoveAbs=0\nZMoveAbs=0\nmmDimensions=400,300,100\nStepsPermm=10,10,10\n";
  device.generic = "Move3d=J%.0lf,%.0lf,%.0lf;\nMode3d=M3;\nMode2d=M2;\nHome=H%.0lf,%.0lf,%.0lf;\n";
  return device;
}

int Scale(int value, int base, int divisor) { return (value * base + divisor / 2) / divisor; }

Outcome RunHeadless() {
  JobBench bench(JogRouter());
  for (const Step& s : kSteps) {
    if (s.what == Step::kType) ui::script::Queue(Action::Type(s.id, s.text).In(kJogTemplate));
    if (s.what == Step::kClick) ui::script::Queue(Action::Click(s.id).In(kJogTemplate));
    if (s.what == Step::kArrowDown) ui::script::Queue(Action::Scroll(s.id, SB_LINEDOWN).In(kJogTemplate));
  }
  int initial = DEV_Initial(BenchJob(0, 5));
  return Outcome{initial, bench.Take(), bench.SetupValue("JogXYZ")};
}

// The user's hand: finds the dialog's window, then clicks and types. When
// the window is not found the server is stopped, which ends the program.
void UserAtTheScreen(screen::Xvfb* server, int base_x, int base_y, bool* done) {
  const std::string display = server->display();
  std::string window = screen::Xdotool(display, {"search", "--sync", "--onlyvisible", "--name", "^Jog$"});
  if (window.empty() || window.find('\n') != std::string::npos) return server->Stop();
  screen::Xdotool(display, {"windowfocus", window});
  for (const Step& s : kSteps) {
    int left = Scale(s.x, base_x, 4), top = Scale(s.y, base_y, 8);
    int width = Scale(s.cx, base_x, 4), height = Scale(s.cy, base_y, 8);
    int x = left + width / 2;
    int y = s.what == Step::kArrowDown ? top + height - 3 : top + height / 2;
    screen::Xdotool(display, {"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
    if (s.what == Step::kType) {
      screen::Xdotool(display, {"key", "ctrl+a"});
      screen::Xdotool(display, {"type", "--", s.text});
    }
  }
  *done = true;
  // A click that went astray leaves the dialog open: the server goes after
  // a while, which ends the program instead of leaving it waiting.
  for (int look = 0; look < 300; ++look) {
    if (screen::Xdotool(display, {"search", "--onlyvisible", "--name", "^Jog$"}).empty()) return;
    usleep(100 * 1000);
  }
  *done = false;
  server->Stop();
}

TEST(JogDialogOnScreen, RealInputGivesWhatTheScriptedUserGets) {
  Outcome headless = RunHeadless();

  screen::Session screen_session = screen::StartSession();
  if (!screen_session.skipped.empty()) GTEST_SKIP() << screen_session.skipped;
  ASSERT_EQ(screen_session.failed, "");
  screen::Xvfb& server = *screen_session.server;
  ui::Backend* gui = screen_session.gui;

  Outcome real{};
  bool done = false;
  {
    JobBench bench(JogRouter());
    ui::SetBackend(gui);
    int base_x = 0, base_y = 0;
    gui->DialogBaseUnits("MS Sans Serif", 8, &base_x, &base_y);
    std::thread user(UserAtTheScreen, &server, base_x, base_y, &done);
    real.initial = DEV_Initial(BenchJob(0, 5));
    user.join();
    real.sent = bench.Take();
    real.stored = bench.SetupValue("JogXYZ");
  }
  EXPECT_TRUE(done);
  EXPECT_NE(headless.initial, 0);
  EXPECT_EQ(real.initial, headless.initial);
  EXPECT_EQ(real.sent, headless.sent);
  EXPECT_EQ(real.stored, headless.stored);
  EXPECT_EQ(headless.stored, "-30,25,1");
}

}  // namespace
