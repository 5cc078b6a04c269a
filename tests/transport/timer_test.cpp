// StartTimer and StopTimer: one-shot timers of the host, on a clock the
// test moves.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/ui/message_queue.h"
#include "platform/ui/timer.h"
#include "platform/ui/ui.h"
#include "transport/timers.h"

namespace {

class TimerTest : public ::testing::Test {
 protected:
  TimerTest() {
    ui::ResetForTesting();
    ui::SetTickSource([this] { return now_; });
  }
  ~TimerTest() override {
    ui::SetTickSource({});
    ui::ResetForTesting();
  }
  void PumpAt(uint32_t now) {
    now_ = now;
    MSG msg{};
    while (ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ui::DispatchMessage(&msg);
  }
  uint32_t now_ = 1000;
};

TEST_F(TimerTest, OnlyTheLowSixteenBitsOfTheTimeCountAndTheTimerFiresOnce) {
  int id = StartTimer(70000);
  ASSERT_NE(id, 0);
  EXPECT_EQ(ui::TimerCount(), 1);
  PumpAt(1000 + 4463);
  EXPECT_EQ(ui::TimerCount(), 1);
  PumpAt(1000 + 4464);
  EXPECT_EQ(ui::TimerCount(), 0);  // fired, and killed by its procedure
  EXPECT_EQ(StopTimer(id), 0);
}

TEST_F(TimerTest, StopKillsTheNamedTimerOrTheLastStarted) {
  int first = StartTimer(500);
  int second = StartTimer(800);
  ASSERT_NE(first, second);
  EXPECT_EQ(StopTimer(0), 1);  // the last started
  EXPECT_EQ(StopTimer(second), 0);
  EXPECT_EQ(StopTimer(first), 1);
  EXPECT_EQ(ui::TimerCount(), 0);
}

}  // namespace
