// Stepping spin fields: bounds, the two decimal displays, the steps the
// dialogs use and texts that are not numbers.
#include <gtest/gtest.h>

#include <string>

#include "host/host.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"
#include "tesout/dialogs.h"
#include "support/temp_base.h"

namespace {

constexpr int kField = 1016;

class SpinField : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = ui::CreateTopLevelWindow("SpinTestWindow", "spin");
    ui::CreateControl(window_, resources::ControlKind::Edit, kField, "", RECT{0, 0, 80, 12});
  }
  void TearDown() override { ui::DestroyWindow(window_); }
  void SetText(const char* text) { ui::SetDlgItemText(window_, kField, text); }
  std::string Text() { return ui::DlgItemText(window_, kField); }
  HWND window_ = nullptr;
  TempBase base_{"[Setup]\n"};
};

TEST_F(SpinField, FloatSteps) {
  struct Case {
    const char* text;
    double step, upper, lower;
    bool millimetres;
    const char* shown;
    int32_t result;
  } cases[] = {
      {"abc", 1, 100, 0, false, "1.000", 1000},     // not a number steps from 0
      {"abc", 1, 100, 0, true, "1.00", 1000},       // millimetre display
      {"99.5", 1, 100, 0, false, "100.000", 100000},
      {"2.0004", 1, 100, 0, false, "3.000", 3000},  // truncated toward zero
      {"0.05", -0.1, 10, 0, false, "0.000", 0},     // held at the lower bound
      {"0.25", 0.1, 10, 0, true, "0.35", 350},      // the cut by colour step
      {"1.5", -0.5, 10, 0, false, "1.000", 1000},   // the tiling step
      {"-2.0004", 0, 0, -5, false, "-2.000", -2000},
      {"5", 1, 3, 8, false, "3.000", 3000},         // lower above upper: upper wins
      {"nan", 1, 100, 0, false, "1.000", 1000},
      {"1e999", 1, 1e300, 0, false, nullptr, INT32_MAX},  // a huge value stays in range
  };
  for (const Case& c : cases) {
    host::WriteIntHarlund("Preferences", "Units", c.millimetres ? 301 : 300);
    SetText(c.text);
    EXPECT_EQ(ScrollFloat(window_, kField, 12345, c.step, c.upper, c.lower), c.result) << c.text;
    if (c.shown != nullptr) {
      EXPECT_EQ(Text(), c.shown) << c.text;
    }
  }
}

TEST_F(SpinField, IntSteps) {
  struct Case {
    const char* text;
    int step, upper, lower;
    const char* shown;
    int result;
  } cases[] = {
      {"100", 1, 100, 1, "100", 100},
      {"0", -1, 100, 1, "1", 1},
      {"x", 1, 100, -100, "1", 1},
      {"-7", -1, 100, -100, "-8", -8},
      {"99999999999999", 1, 5, 0, "5", 5},  // beyond int: no overflow
      {"-99999999999999", -1, 5, -3, "-3", -3},
  };
  for (const Case& c : cases) {
    SetText(c.text);
    EXPECT_EQ(ScrollInt(window_, kField, 777, c.step, c.upper, c.lower), c.result) << c.text;
    EXPECT_EQ(Text(), c.shown) << c.text;
  }
}

TEST_F(SpinField, TheWholeTextIsSelectedAfterAStep) {
  SetText("4");
  ScrollInt(window_, kField, 0, 1, 10, 0);
  uint32_t start = 1, end = 0;
  ui::SendDlgItemMessage(window_, kField, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 1u);
}

}  // namespace
