// tesout nc show headless: the manager's windows on the recorded plaque,
// driven by a TESOUT_SCRIPT until it closes the Output Control window (or
// has nothing left to do); without a script it refuses at once instead of
// waiting for a user who is not there. On Qt's offscreen platform (--ui
// gui, nobody at the screen) the script drives the real windows alike and
// its end ends the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/e2e_process.h"

namespace {

class NcShow : public ::testing::Test {
 protected:
  NcShow() { CopyTree(ExampleBase(), base()); }
  std::string base() const { return dir_ / "base"; }
  ProcessResult Nc(std::vector<std::string> args) {
    args.insert(args.begin(), "nc");
    args.insert(args.begin() + 2, {"--base", base(), "--device", "1"});
    return RunTesout(args);
  }
  // nc show with the script (none when null) on the backend ui.
  ProcessResult Show(const char* script, const char* ui = "headless") {
    std::string path = dir_ / "script.txt";
    if (script != nullptr) {
      WriteWholeFile(path, script);
      setenv("TESOUT_SCRIPT", path.c_str(), 1);
    }
    ProcessResult r;
    if (std::string(ui) == "gui") {
      // Qt's threads outlive the leak checker's look at the end under the
      // sanitizers.
      r = RunTesoutWithEnvironment({"QT_QPA_PLATFORM=offscreen", "ASAN_OPTIONS=detect_leaks=0"},
                                   {"nc", "show", "--base", base(), "--device", "1", "--ui", ui}, 60000);
    } else {
      r = Nc({"show", "--ui", ui});
    }
    unsetenv("TESOUT_SCRIPT");
    return r;
  }
  // The number of command lines nc list prints.
  int ListedLines() {
    ProcessResult r = Nc({"list"});
    int lines = 0;
    for (char c : r.out) lines += c == '\n' ? 1 : 0;
    return lines;
  }
  TempDir dir_;
};

TEST_F(NcShow, TheScriptDrivesTheWindowsUntilTheyClose) {
  ProcessResult recorded = Nc({"record", SourcePath("examples/base/designs/plaque.tsd")});
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  ASSERT_EQ(ListedLines(), 70);
  struct Case {
    const char* name;
    const char* script;
    int status;
    int lines_after;
    const char* shown;  // a line of stderr
  } cases[] = {
      // Step to line 1, delete it through the toolbar (Yes to the question), close.
      {"DeleteThenClose", "# the Output Control window\nclick 104\nclick 108\nclose\n", 0, 69,
       "box: Delete | Delete Command? | Yes No -> Yes"},
      // The script ends without closing: the windows close as a dialog
      // with nothing scripted left is cancelled.
      {"ScriptEnds", "click 104\n", 0, 69, nullptr},
      {"NoScript", nullptr, 2, 69, "tesout: nc show needs a display (--ui gui) or a TESOUT_SCRIPT"},
      {"BadScript", "shut 2\n", 2, 69, "script.txt:1: unknown action \"shut\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessResult r = Show(c.script);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.shown != nullptr) {
      EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
    }
    EXPECT_EQ(ListedLines(), c.lines_after);
  }
}

// Qt's offscreen platform: the windows are real, nobody works them but the
// script, which used to leave the run waiting for ever.
TEST_F(NcShow, OnTheOffscreenScreenTheScriptEndsTheRun) {
  ProcessResult recorded = Nc({"record", SourcePath("examples/base/designs/plaque.tsd")});
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  struct Case {
    const char* name;
    const char* script;
    int lines_after;
  } cases[] = {
      {"DeleteThenClose", "click 104\nclick 108\nclose\n", 69},
      {"ScriptEnds", "click 104\nclick 108\n", 68},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessResult r = Show(c.script, "gui");
    if (r.status != 0 && r.err.find("libtesout_ui_qt") != std::string::npos) GTEST_SKIP() << r.err;
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("box: Delete | Delete Command? | Yes No -> Yes"), std::string::npos) << r.err;
    EXPECT_EQ(ListedLines(), c.lines_after);
  }
}

}  // namespace
