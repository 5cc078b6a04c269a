// Message boxes: answers from the script and from TESOUT_ANSWERS, the
// default button, and the one-line log.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_dialogs.h"

namespace {

using testdlg::Fixture;

class MessageBoxes : public Fixture {
 protected:
  void TearDown() override {
    // The variable belongs to the whole process; left set, its names would answer boxes in later
    // tests.
    unsetenv("TESOUT_ANSWERS");
    Fixture::TearDown();
  }
};

TEST_F(MessageBoxes, DefaultButtonWhenNobodyAnswers) {
  struct Case {
    unsigned flags;
    int result;
    const char* log;
  } cases[] = {
      {MB_OK, IDOK, "box: Tesmira | Done. | OK -> OK"},
      {MB_OKCANCEL | MB_ICONSTOP, IDOK, "box: Tesmira | Done. | OK Cancel -> OK"},
      {MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, IDNO, "box: Tesmira | Done. | Yes No -> No"},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL, "box: Tesmira | Done. | Yes No Cancel -> Cancel"},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY, "box: Tesmira | Done. | Abort Retry Ignore -> Retry"},
      {MB_RETRYCANCEL | MB_DEFBUTTON3, IDRETRY, "box: Tesmira | Done. | Retry Cancel -> Retry"},  // no third: the first
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that the comparison below also proves that a box writes exactly
    // one line.
    ui::script::ClearLog();
    EXPECT_EQ(ui::MessageBox(nullptr, "Done.", "Tesmira", c.flags), c.result) << c.log;
    EXPECT_EQ(ui::script::BoxLog(), std::vector<std::string>{c.log});
  }
}

// A box's log line quotes outside input (file names, device texts): line
// breaks become "\n" and nothing in it can drive the terminal.
TEST_F(MessageBoxes, LogLineEscapesWhatCouldDriveTheTerminal) {
  struct Case {
    std::string text, logged;
  } cases[] = {
      {"two\r\nlines\nthree", "two\\nlines\\nthree"},
      {"tab\tstays", "tab\tstays"},
      {"esc \x1b[2J bell \x07 del \x7f", "esc \\x1b[2J bell \\x07 del \\x7f"},
      {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},             // UTF-8 stays
      {"c1 \xc2\x9b" "2J", "c1 \\xc2\\x9b2J"},                                     // C1 CSI
      {"bidi \xe2\x80\xaetxt", "bidi \\xe2\\x80\\xaetxt"},                   // right-to-left override
      {"bad \xff\xc3 end", "bad \\xff\\xc3 end"},                             // not UTF-8
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
  };
  for (const Case& c : cases) {
    ui::script::ClearLog();
    ui::MessageBox(nullptr, c.text.c_str(), "T", MB_OK);
    EXPECT_EQ(ui::script::BoxLog(), std::vector<std::string>{"box: T | " + c.logged + " | OK -> OK"}) << c.logged;
  }
}

TEST_F(MessageBoxes, AnswersFromTheEnvironmentInOrder) {
  // Names are separated by commas; case and the space before a name do not matter. Each box uses
  // up one name, even an empty one or one it has no button for, and then takes its default. So
  // "cancel" is spent on the fourth box, which offers only Yes and No, and "maybe" on the fifth.
  setenv("TESOUT_ANSWERS", "no, RETRY,,cancel,maybe", 1);
  EXPECT_EQ(ui::MessageBox(nullptr, "Do you want to quit?", "Pausing", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(ui::MessageBox(nullptr, "Port busy", "Tesmira", MB_RETRYCANCEL), IDRETRY);
  EXPECT_EQ(ui::MessageBox(nullptr, "Empty name", "Tesmira", MB_OKCANCEL), IDOK);       // "": default
  EXPECT_EQ(ui::MessageBox(nullptr, "Not offered", "Tesmira", MB_YESNO), IDYES);        // cancel: default
  EXPECT_EQ(ui::MessageBox(nullptr, "No button", "Tesmira", MB_YESNO | MB_DEFBUTTON2), IDNO);  // maybe: default
  // The sixth box finds the five names used up and falls back to its default, here the second
  // button.
  EXPECT_EQ(ui::MessageBox(nullptr, "Used up", "Tesmira", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
  std::vector<std::string> expected = {
      "box: Pausing | Do you want to quit? | Yes No -> No",  "box: Tesmira | Port busy | Retry Cancel -> Retry",
      "box: Tesmira | Empty name | OK Cancel -> OK",         "box: Tesmira | Not offered | Yes No -> Yes",
      "box: Tesmira | No button | Yes No -> No",             "box: Tesmira | Used up | OK Cancel -> Cancel",
  };
  EXPECT_EQ(ui::script::BoxLog(), expected);
  // A new value starts again from its first name.
  setenv("TESOUT_ANSWERS", "cancel", 1);
  // Without the fresh start the position would be past this one-name list; OK, the default, would
  // then come back instead of Cancel.
  EXPECT_EQ(ui::MessageBox(nullptr, "Again", "Tesmira", MB_OKCANCEL), IDCANCEL);
}

TEST_F(MessageBoxes, QueuedAnswersComeBeforeTheEnvironment) {
  setenv("TESOUT_ANSWERS", "No", 1);
  // An answer can be queued as a button's number or as its name, and the two kinds share one
  // order.
  ui::script::QueueAnswer(IDYES);
  ui::script::QueueAnswer("ignore");
  EXPECT_EQ(ui::MessageBox(nullptr, "a", "c", MB_YESNO), IDYES);
  EXPECT_EQ(ui::MessageBox(nullptr, "b", "c", MB_ABORTRETRYIGNORE), IDIGNORE);
  // Queued answers use up no names of the environment: after two boxes the first name, "No", is
  // still waiting for the third.
  EXPECT_EQ(ui::MessageBox(nullptr, "c", "c", MB_YESNO), IDNO);
  EXPECT_EQ(ui::script::PendingAnswers(), 0u);
}

TEST_F(MessageBoxes, OneLineEvenForTextsWithLineBreaks) {
  ui::MessageBox(nullptr, "first\r\nsecond\nthird", nullptr, MB_OK);
  // A null caption is logged as "Error".
  EXPECT_EQ(ui::script::BoxLog(), std::vector<std::string>{"box: Error | first\\nsecond\\nthird | OK -> OK"});
}

TEST_F(MessageBoxes, EveryBoxGoesToStandardError) {
  // Capturing must begin before the box opens, as the line is written during the call.
  testing::internal::CaptureStderr();
  ui::MessageBox(nullptr, "Cut finished", "Tesmira", MB_OK | MB_ICONINFORMATION);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "box: Tesmira | Cut finished | OK -> OK\n");
}

TEST_F(MessageBoxes, BeepsAreLogged) {
  ui::MessageBeep(MB_ICONEXCLAMATION);
  // Beeps are read from the general log, not from BoxLog; 48 is the value of MB_ICONEXCLAMATION.
  EXPECT_EQ(ui::script::Log(), std::vector<std::string>{"beep: 48"});
}

}  // namespace
