// Messages: the five message types and the debug line, the load/port box,
// float errors, and dialog number fields with their range notice.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "host/messages.h"
#include "host/number_fields.h"
#include "host/substitute/substitute_host.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "support/loader_base.h"

namespace {

const char kDevice[] = "[Setup]\nplottername=Test Plotter\n";

class Messages : public ::testing::Test {
 protected:
  // base_ is a member, so it is already built when this runs, and the reset comes after whatever
  // its construction did. The same reset in TearDown keeps queued answers and message state from
  // reaching the next test.
  void SetUp() override {
    ui::ResetForTesting();
    ResetMessageState();
  }
  void TearDown() override {
    ui::ResetForTesting();
    ResetMessageState();
  }
  LoaderBase base_{kDevice, "[Preferences]\nLogMathErrors=1\n"};
};

// The (*v*) mark is removed from the debug line even though the text is not translated. The
// environment variable is process-wide, so it is unset again before the test ends.
TEST_F(Messages, DebugLineIsFramedAndNotTranslated) {
  setenv("TESOUT_DEBUG", "1", 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(ReportMessage(kMessageDebug, "x=%d", 5), 0);
  EXPECT_EQ(ReportMessage(kMessageDebug, "(*v*)%s and %.2f", "text", 1.5), 0);
  std::string out = testing::internal::GetCapturedStderr();
  unsetenv("TESOUT_DEBUG");
  EXPECT_EQ(out, "<<< x=5 >>>\r\n<<< (*v*)text and 1.50 >>>\r\n");
  EXPECT_TRUE(ui::script::BoxLog().empty());
}

TEST_F(Messages, DebugLineStaysWithin516Bytes) {
  setenv("TESOUT_DEBUG", "1", 1);
  std::string long_text(600, 'a');
  testing::internal::CaptureStderr();
  ReportMessage(kMessageDebug, "%s", long_text.c_str());
  std::string out = testing::internal::GetCapturedStderr();
  unsetenv("TESOUT_DEBUG");
  // The frame adds 4 characters before the text and 6 after it, so 600 letters would need 610. The
  // output stops at 515, which with a terminating zero makes the 516 bytes of the test's name.
  EXPECT_EQ(out.size(), 515u);
  EXPECT_EQ(out.substr(0, 8), "<<< aaaa");
}

TEST_F(Messages, TypesWithoutABox) {
  struct Case {
    int type;
    // For type numbers outside the known ones the result is the type minus 2: 6 gives 4, 9 gives 7
    // and -1 gives -3. A caller cannot take a nonzero result as proof that a box was shown.
    int result;
  } cases[] = {{kMessageIgnored, 0}, {6, 4}, {9, 7}, {-1, -3}};
  for (const Case& c : cases) EXPECT_EQ(ReportMessage(c.type, "(*v*)text %d", 1), c.result) << c.type;
  EXPECT_TRUE(ui::script::BoxLog().empty());
}

TEST_F(Messages, BoxTypesShowTheirCaptionAndButtons) {
  struct Case {
    int type;
    const char* answer;
    int result;
    const char* line;
  } cases[] = {
      {kMessageWarning, "OK", IDOK, "box: Warning | Value 7 | OK Cancel -> OK"},
      {kMessageNotification, "OK", IDOK, "box: Notification | Value 7 | OK -> OK"},
      {kMessageInformation, "OK", IDOK, "box: Information | Value 7 | OK -> OK"},
  };
  for (const Case& c : cases) {
    ui::script::ClearLog();
    // The answer must be queued before the call, because the box is answered while ReportMessage
    // is still running.
    ui::script::QueueAnswer(c.answer);
    EXPECT_EQ(ReportMessage(c.type, "(*v*)Value %d", 7), c.result) << c.type;
    ASSERT_EQ(ui::script::BoxLog().size(), 1u);
    EXPECT_EQ(ui::script::BoxLog()[0], c.line);
  }
}

// EXPECT_EXIT runs the block in a child process, so the exit does not end the test program. The
// std::exit(0) is reached only if ReportMessage returns, and its code 0 then fails the check for
// 1.
TEST_F(Messages, WarningAnsweredCancelEndsTheProcess) {
  EXPECT_EXIT(
      {
        ui::script::QueueAnswer("Cancel");
        ReportMessage(kMessageWarning, "(*v*)Really %s?", "go on");
        std::exit(0);
      },
      testing::ExitedWithCode(1), "");
}

// Unlike the warning, this needs no particular answer: no Cancel is queued and the process still
// ends with code 1.
TEST_F(Messages, FatalErrorEndsTheProcess) {
  EXPECT_EXIT(
      {
        ReportMessage(kMessageFatal, "(*v*)Broken: %d", 3);
        std::exit(0);
      },
      testing::ExitedWithCode(1), "");
}

// Caption and text both carry the translation mark and both lose it, while the number fills only
// the text. The result is the pressed button's code, so the caller can act on Retry.
TEST_F(Messages, PortMessageTranslatesCaptionAndTextAndTakesTheButtons) {
  ui::script::QueueAnswer("Retry");
  EXPECT_EQ(ShowPortMessage(kPortMessageAbortRetryIgnore, "(*v*)Loading Driver", "(*v*)DLL error Type %d", 193),
            IDRETRY);
  ASSERT_EQ(ui::script::BoxLog().size(), 1u);
  EXPECT_EQ(ui::script::BoxLog()[0], "box: Loading Driver | DLL error Type 193 | Abort Retry Ignore -> Retry");
}

// A host whose box raises another float error while it is open, as a
// floating-point fault during the box would.
TesHostServices g_table;
// The replacement below is a plain function pointer and cannot capture anything, so the original
// box function is kept in a global.
int (*g_show_box)(HWND, const char*, const char*, unsigned) = nullptr;
int BoxThatRaisesAFloatError(HWND owner, const char* text, const char* caption, unsigned flags) {
  // The inner error arrives while the outer box is still open and must return 0 without a box. If
  // it were not held back, it would call this function again without end.
  EXPECT_EQ(FloatErrorMsg(9, 9), 0);
  return g_show_box(owner, text, caption, flags);
}

TEST_F(Messages, FloatErrorsShowOneBoxEachButNoneWhileOneIsOpen) {
  EXPECT_EQ(FloatErrorMsg(1, 2), IDOK);
  // The second error gets its own box, which shows that the mark for an open box is cleared once
  // the first is closed.
  EXPECT_EQ(FloatErrorMsg(3, 4), IDOK);
  std::vector<std::string> expected = {"box: Error | Float Error 1 2 | OK -> OK",
                                       "box: Error | Float Error 3 4 | OK -> OK"};
  EXPECT_EQ(ui::script::BoxLog(), expected);

  g_table = substitute::InstalledTable();
  // The original pointer has to be saved before the next line overwrites it; otherwise the
  // replacement would call itself.
  g_show_box = g_table.TMessageBox;
  g_table.TMessageBox = &BoxThatRaisesAFloatError;
  substitute::InstallTable(g_table);
  ui::script::ClearLog();
  EXPECT_EQ(FloatErrorMsg(5, 6), IDOK);
  EXPECT_EQ(ui::script::BoxLog().size(), 1u);
}

// This test builds its own base because the Messages fixture turns LogMathErrors on. Without that
// key the call returns 0 and shows nothing.
TEST(FloatErrors, NothingWhenLoggingIsOff) {
  LoaderBase base(kDevice);
  ui::ResetForTesting();
  ResetMessageState();
  EXPECT_EQ(FloatErrorMsg(1, 2), 0);
  EXPECT_TRUE(ui::script::BoxLog().empty());
}

// Inches get five decimals, millimetres four and other units none, so 2.54 cm reads 1.00000,
// 25.4000 or 3. Values beyond 1000000 either way are written as zero, and the limit applies to the
// centimetres before conversion: 1000000.5 cm is only about 393701 inches, yet it gives 0.00000.
TEST(NumberFields, FormatLengthFieldByUnit) {
  struct Case {
    double cm;
    int unit;
    const char* text;
  } cases[] = {
      {2.54, kUnitInches, "1.00000"},       {2.54, kUnitMillimetres, "25.4000"}, {2.54, 0, "3"},
      {2.54, kUnitPlainNumber, "3"},        {-1.5, kUnitMillimetres, "-15.0000"},
      {1000000.0, 0, "1000000"},            {1000000.5, kUnitInches, "0.00000"},
      {-1000001.0, kUnitMillimetres, "0.0000"},
  };
  for (const Case& c : cases) {
    char text[kLengthFieldBytes];
    FormatLengthField(text, c.cm, c.unit);
    EXPECT_STREQ(text, c.text) << c.cm << " " << c.unit;
  }
}

class LengthField : public Messages {
 protected:
  void SetUp() override {
    // The base set-up resets the ui state, so it has to run before the dialog and its field are
    // created.
    Messages::SetUp();
    dialog_ = ui::CreateTopLevelWindow("TestDialog", "Field Test");
    RECT rect{10, 10, 100, 30};
    ui::CreateControl(dialog_, resources::ControlKind::Edit, kField, "", rect);
  }
  void TearDown() override {
    // The armed state outlives a single read, so a test that armed the notice without using it up
    // must not leave it for the next one.
    ArmRangeMessage(false, 0);
    Messages::TearDown();
  }
  // The typed text is in the display unit, while step aside, the limits and the result are in
  // centimetres. Note that maximum comes before minimum, as in ReadLengthField.
  double Read(const char* typed, double step, double maximum, double minimum, int unit) {
    ui::SetDlgItemText(dialog_, kField, typed);
    return ReadLengthField(dialog_, kField, step, maximum, minimum, unit);
  }
  static constexpr int kField = 1001;
  HWND dialog_ = nullptr;
};

TEST_F(LengthField, TypedValueBeyondTheRangeIsResetWithANotice) {
  ArmRangeMessage(true, kField);
  // One inch is 2.54 cm, above the maximum of 2.0, so the result is 2.0 and the field is rewritten
  // as 2.0 / 2.54 = 0.78740. The notice takes its caption from the dialog's title and works once
  // per arming.
  EXPECT_DOUBLE_EQ(Read("1", 0.0, 2.0, 0.0, kUnitInches), 2.0);
  EXPECT_EQ(ui::DlgItemText(dialog_, kField), "0.78740");
  ASSERT_EQ(ui::script::BoxLog().size(), 1u);
  EXPECT_EQ(ui::script::BoxLog()[0], "box: Field Test | Resetting value to range limit. | OK -> OK");
  EXPECT_EQ(ui::GetFocus(), ui::GetDlgItem(dialog_, kField));
  EXPECT_FALSE(RangeMessageArmed());
  // Disarmed: the next correction is silent.
  EXPECT_DOUBLE_EQ(Read("1", 0.0, 2.0, 0.0, kUnitInches), 2.0);
  EXPECT_EQ(ui::script::BoxLog().size(), 1u);
}

// The notice needs all three conditions: armed, armed for this control, and a step of zero. Each
// row breaks one of them, and the value is still corrected to 2.0.
TEST_F(LengthField, CorrectionsThatShowNoNotice) {
  struct Case {
    const char* name;
    bool armed;
    int armed_for;
    double step;
  } cases[] = {
      {"scroll step", true, kField, 0.1},
      {"not armed", false, kField, 0.0},
      {"armed for another control", true, kField + 1, 0.0},
  };
  for (const Case& c : cases) {
    ArmRangeMessage(c.armed, c.armed_for);
    EXPECT_DOUBLE_EQ(Read("1", c.step, 2.0, 0.0, kUnitInches), 2.0) << c.name;
    EXPECT_TRUE(ui::script::BoxLog().empty()) << c.name;
  }
}

// The step is added in the display unit before conversion: 25 mm plus 1 is 26 mm, or 2.6 cm. Text
// that is not a number counts as 0 and is then raised to the minimum, so "abc" gives 1.
TEST_F(LengthField, ReadsConvertAndClamp) {
  struct Case {
    const char* typed;
    double step;
    double maximum, minimum;
    int unit;
    double cm;
    const char* shown;
  } cases[] = {
      {"25", 0.0, 3.0, 0.0, kUnitMillimetres, 2.5, "25.0000"},
      {"25", 1.0, 3.0, 0.0, kUnitMillimetres, 2.6, "26.0000"},
      {"-4", 0.0, 3.0, -1.0, kUnitMillimetres, -0.4, "-4.0000"},
      {"-40", 0.0, 3.0, -1.0, kUnitMillimetres, -1.0, "-10.0000"},
      {"0.5", 0.0, 2.0, 0.0, kUnitInches, 1.27, "0.50000"},
      {"7", 0.0, 5.0, 1.0, 0, 5.0, "5"},
      {"abc", 0.0, 5.0, 1.0, 0, 1.0, "1"},
      {"2.00000005", 0.0, 2.0, 0.0, 0, 2.00000005, "2"},  // within the tolerance
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The tolerance of 1e-12 is fine enough to tell 2.00000005 from 2.0, so the last row proves
    // that a tiny excess is returned as typed and not clamped, although the field shows 2.
    EXPECT_NEAR(Read(c.typed, c.step, c.maximum, c.minimum, c.unit), c.cm, 1e-12);
    EXPECT_EQ(ui::DlgItemText(dialog_, kField), c.shown);
  }
}

}  // namespace
