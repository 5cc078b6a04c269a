// One-shot timers on the pump, with a test clock.
#include <gtest/gtest.h>

#include "support/test_dialogs.h"

namespace {

using testdlg::Fixture;

// Clock and record are globals because the tick source and TimerProc are plain functions without
// captures.
uint32_t g_now = 0;
std::vector<uintptr_t> g_fired;

intptr_t TimerProc(HWND, uint32_t message, WPARAM id, LPARAM) {
  if (message == WM_TIMER) g_fired.push_back(id);
  return 0;
}

class Timers : public Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    g_now = 1000;
    g_fired.clear();
    // Read anew at each call, so a test moves time just by changing g_now.
    ui::SetTickSource([] { return g_now; });
  }
  void Pump() {
    MSG msg;
    while (ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ui::DispatchMessage(&msg);
  }
};

TEST_F(Timers, ATimerFiresOnce) {
  uintptr_t id = ui::SetTimer(nullptr, 0, 50, TimerProc);
  ASSERT_NE(id, 0u);
  // Started at 1000 with 50 to run: 1049 is too early, 1050 is due, and 1550 must bring no second
  // firing.
  g_now += 49;
  Pump();
  EXPECT_TRUE(g_fired.empty());
  g_now += 1;
  Pump();
  g_now += 500;
  Pump();
  EXPECT_EQ(g_fired, std::vector<uintptr_t>{id});
  EXPECT_TRUE(ui::KillTimer(nullptr, id));  // known until killed
  EXPECT_FALSE(ui::KillTimer(nullptr, id));
}

TEST_F(Timers, TheClockMayWrap) {
  // The due time 0xFFFFFFF0 + 0x20 wraps to 0x10. At the first pump the clock reads 0, with 0x10
  // elapsed; at the second it reads 0x10, with the full 0x20 elapsed.
  g_now = 0xFFFFFFF0u;
  uintptr_t id = ui::SetTimer(nullptr, 0, 0x20, TimerProc);
  g_now += 0x10;  // wrapped to 0
  Pump();
  EXPECT_TRUE(g_fired.empty());
  g_now += 0x10;
  Pump();
  EXPECT_EQ(g_fired, std::vector<uintptr_t>{id});
}

TEST_F(Timers, KillingATimerDropsItsWaitingMessage) {
  uintptr_t id = ui::SetTimer(nullptr, 0, 10, TimerProc);
  g_now += 10;
  MSG msg;
  // PM_NOREMOVE leaves the message waiting, so that KillTimer has something to withdraw.
  ASSERT_TRUE(ui::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_TIMER);
  ui::KillTimer(nullptr, id);
  Pump();
  EXPECT_TRUE(g_fired.empty());
}

TEST_F(Timers, WindowTimersReachTheWindowProcedure) {
  static int window_timers = 0;
  // The static outlives the test, so a repeated run in the same process must start from 0.
  window_timers = 0;
  HWND w = ui::CreateTopLevelWindow("KelvaneWClass", "Tesmira", [](HWND, uint32_t m, WPARAM id, LPARAM) -> LRESULT {
    if (m == WM_TIMER && id == 7) ++window_timers;
    return 0;
  });
  EXPECT_EQ(ui::SetTimer(w, 7, 5, nullptr), 7u);
  // With a window the caller chooses the id, and 0 is refused; without one, as in the other tests,
  // 0 asks for a new id.
  EXPECT_EQ(ui::SetTimer(w, 0, 5, nullptr), 0u);
  g_now += 5;
  Pump();
  EXPECT_EQ(window_timers, 1);
  ui::DestroyWindow(w);
  EXPECT_EQ(ui::TimerCount(), 0);  // a window's timers go with it
}

// A WM_TIMER posted by anyone calls only the procedure its timer was started with.
TEST_F(Timers, ForgedTimerMessagesCallNothing) {
  auto forged = [](HWND, uint32_t, WPARAM, LPARAM) -> intptr_t {
    ADD_FAILURE() << "called";
    return 0;
  };
  uintptr_t id = ui::SetTimer(nullptr, 0, 1000, TimerProc);
  // The first message names a running timer that is not due, the second an id that was not started
  // here; both carry a foreign procedure.
  ui::PostMessage(nullptr, WM_TIMER, id, reinterpret_cast<LPARAM>(+forged));
  ui::PostMessage(nullptr, WM_TIMER, 999, reinterpret_cast<LPARAM>(+forged));
  Pump();
  // The running timer's own procedure was not called early either.
  EXPECT_TRUE(g_fired.empty());
}

// GetMessage waiting for a timer: on a clock that moves with every look at
// it, the timer falls due between the pump's look at the timers and its
// question of how long to wait. The wait is then none; the window goes on
// to the timer instead of ending for want of input.
TEST_F(Timers, GetMessageWaitsForATimerThatFallsDueWhileItLooks) {
  for (uint32_t delay : {1u, 2u, 3u, 4u}) {
    g_fired.clear();
    ui::SetTickSource([] { return g_now++; });
    uintptr_t id = ui::SetTimer(nullptr, 0, delay, TimerProc);
    MSG msg{};
    ASSERT_EQ(ui::GetMessage(&msg, nullptr, 0, 0), 1) << "after " << delay << " ms";
    EXPECT_EQ(msg.message, static_cast<uint32_t>(WM_TIMER));
    ui::DispatchMessage(&msg);
    EXPECT_EQ(g_fired, std::vector<uintptr_t>{id});
    ui::KillTimer(nullptr, id);
  }
}

}  // namespace
