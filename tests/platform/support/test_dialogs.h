// Dialog templates of the window system's tests, registered under the test
// program's own module instance, and a fixture that starts each test from a
// fresh window system.
#pragma once

#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "platform/ui/scripted_user.h"

namespace testdlg {

// "TESTDLG": a form with one control of most kinds.
enum : int {
  kName = 101,      // edit
  kAuto = 102,      // automatic check box
  kRadioA = 103,    // automatic radio buttons 103-105, one group
  kRadioB = 104,
  kRadioC = 105,
  kList = 106,      // sorted list box
  kCombo = 107,     // drop-down list
  kBar = 108,       // vertical scroll bar
  kPicture = 109,   // owner-drawn button
  kSecret = 110,    // push button "&9", hidden
  kOff = 111,  // push button, disabled
  kPlain = 112,     // plain check box
};

// "TESTSMALL": OK, Cancel and a label, nothing else.
// "TESTMODELESS": Cancel (2) and a byte counter label 425.

HINSTANCE Instance();

class Fixture : public ::testing::Test {
 protected:
  void SetUp() override { ui::ResetForTesting(); }
  void TearDown() override { ui::ResetForTesting(); }
};

}  // namespace testdlg
