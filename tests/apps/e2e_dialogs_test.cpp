// tesout setup and tesout plot --dialog run as separate processes with
// their answers in TESOUT_SCRIPT: the resulting settings files and output
// against reviewed golden files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/e2e_golden.h"
#include "support/e2e_process.h"

namespace {

// Runs tesout with TESOUT_SCRIPT set to a file holding script.
ProcessResult RunScripted(const TempDir& dir, const std::string& script, const std::vector<std::string>& args) {
  // The script lies in the caller's dir, so that TempDir has to outlive the run.
  const std::string path = dir / "script.txt";
  WriteWholeFile(path, script);
  // The child process inherits this variable, so it is set before RunTesout and removed after it;
  // left set, it would hand the same answers to the next run of this test program.
  setenv("TESOUT_SCRIPT", path.c_str(), 1);
  ProcessResult r = RunTesout(args);
  unsetenv("TESOUT_SCRIPT");
  return r;
}

// A private copy of the example base.
std::string CopyOfBase(const TempDir& dir) {
  // Setup writes into its base. Working on a copy keeps ExampleBase() unchanged, which the tests
  // below rely on when they compare files against it.
  const std::string base = dir / "base";
  CopyTree(ExampleBase(), base);
  return base;
}

TEST(GoldenDialogs, SetupStoresWhatTheScriptChose) {
  TempDir dir;
  const std::string base = CopyOfBase(dir);
  // The router (device 1): output to COM1, a 900 mm length, the feed rate
  // no longer sent.
  ProcessResult r = RunScripted(dir,
                                "# choose the router\nselect 310 1\nselect 315 0\ntype 303 900\n"
                                "check 1075 0\nclick 1\n",
                                {"setup", "--base", base});
  // The status means something only for a process that ended by itself, so exited is asserted
  // first.
  ASSERT_TRUE(r.exited) << r.err;
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(MatchesGolden("setup_router.ini", ReadWholeFile(base + "/devices/gcode_router.ini")));
  EXPECT_TRUE(MatchesGolden("setup_application.ini", ReadWholeFile(base + "/tesmira5.ini")));
  // Only the router was chosen, so the cutter's file must still equal the example byte for byte.
  EXPECT_EQ(ReadWholeFile(base + "/devices/vinyl_cutter.ini"),
            ReadWholeFile(ExampleBase() + "/devices/vinyl_cutter.ini"));
}

// One script answers nested dialogs, so the order of its lines matters: the first "click 1" closes
// Move Control, the second the Path dialog and the last the setup dialog itself, which stores the
// result.
TEST(GoldenDialogs, SetupRunsMoveControlAndPathFromItsButtons) {
  TempDir dir;
  const std::string base = CopyOfBase(dir);
  // The cutter: a force of 120 for its second tool in Move Control, output
  // to a file named in the Path dialog.
  ProcessResult r = RunScripted(dir,
                                "click 309\ntype 1001 120\nclick 1\nselect 315 6\nclick 324\n"
                                "type 326 sign\ntype 327 plt\nclick 1\nclick 1\n",
                                {"setup", "--base", base});
  ASSERT_TRUE(r.exited) << r.err;
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(MatchesGolden("setup_cutter.ini", ReadWholeFile(base + "/devices/vinyl_cutter.ini")));
}

// The dialog opens on device 1, moves to device 2 and has a value typed before it is cancelled, so
// there are pending changes to lose.
TEST(GoldenDialogs, SetupCancelledStoresNothing) {
  TempDir dir;
  const std::string base = CopyOfBase(dir);
  ProcessResult r = RunScripted(dir, "select 310 2\ntype 303 5\nclick 2\n", {"setup", "--base", base, "--device", "1"});
  ASSERT_TRUE(r.exited) << r.err;
  // A cancelled dialog ends with status 1, a script that cannot be read with 2 (see DialogScript
  // below).
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(MessageLines(r.err),
            std::vector<std::string>{"tesout: the Plotter Setup dialog was cancelled; nothing was stored"});
  // The application's settings and the files of both devices the script visited: the one it
  // started on and the one it selected.
  for (const char* file : {"tesmira5.ini", "devices/gcode_router.ini", "devices/engraver3d.ini"}) {
    EXPECT_EQ(ReadWholeFile(base + "/" + file), ReadWholeFile(ExampleBase() + "/" + file)) << file;
  }
}

TEST(GoldenDialogs, PlotDialogChoicesReachTheJob) {
  TempDir dir;
  const std::string base = CopyOfBase(dir);
  const std::string output = dir / "out.plt";
  // Two copies, mirrored.
  ProcessResult r = RunScripted(dir, "type 357 2\ncheck 376 1\nclick 1\n",
                                {"plot", "--dialog", "--base", base, "--output", output,
                                 SourcePath("examples/base/designs/sign.tsd")});
  ASSERT_TRUE(r.exited) << r.err;
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string bytes = ReadWholeFile(output);
  EXPECT_TRUE(MatchesGolden("sign_cutter_dialog.plt", bytes));
  // Guards the golden file itself: if it were regenerated from a run that ignored the dialog, it
  // would equal the plain sign output and fail here.
  EXPECT_NE(bytes, ReadWholeFile(GoldenPath("sign_cutter.plt")));
  // OK stores nothing but the host's SmartCut choice.
  EXPECT_EQ(ReadWholeFile(base + "/devices/vinyl_cutter.ini"),
            ReadWholeFile(ExampleBase() + "/devices/vinyl_cutter.ini"));
}

// The copies are changed before the cancel, so the dialog is left with an edit in it.
TEST(GoldenDialogs, PlotDialogCancelledSendsNothing) {
  TempDir dir;
  const std::string base = CopyOfBase(dir);
  const std::string output = dir / "out.plt";
  ProcessResult r = RunScripted(dir, "type 357 3\nclick 2\n",
                                {"plot", "--dialog", "--base", base, "--output", output,
                                 SourcePath("examples/base/designs/sign.tsd")});
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(MessageLines(r.err), std::vector<std::string>{"tesout: the Plot dialog was cancelled; nothing was sent"});
  // The output path must not even exist; an empty file would fail too.
  EXPECT_FALSE(FileExists(output));
}

TEST(DialogScript, LinesThatAreNoActionAreRefusedWithTheirPlace) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"click 1\npress 2\n", ":2: unknown action \"press\" (type, click, select, check, close)"},
      {"type x hello\n", ":1: \"type\" needs a control id"},
      {"check 376 2\n", ":1: \"check\" needs 0 or 1"},
      {"select 310\n", ":1: \"select\" needs an item number"},
  };
  // These runs use the example base itself, not a copy: a bad script has to be refused before
  // setup stores anything, even when a valid "click 1" comes first.
  for (const Case& c : cases) {
    TempDir dir;
    ProcessResult r = RunScripted(dir, c.script, {"setup", "--base", ExampleBase()});
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.status, 2) << c.script;
    // Searched for rather than compared whole, because the script's temporary path differs from
    // run to run.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

}  // namespace

namespace {

// Every example device opens Move Control (from Plotter Setup) and the
// Plot dialog without a notice of settings it lacks.
TEST(ExampleDevices, OpenTheirDialogsWithoutNoticesOfMissingSettings) {
  for (const char* device : {"0", "1", "2", "3"}) {
    SCOPED_TRACE(device);
    TempDir dir;
    const std::string base = CopyOfBase(dir);
    ProcessResult setup = RunScripted(dir, "click 309\nclick 2\nclick 2\n", {"setup", "--base", base, "--device", device});
    ASSERT_TRUE(setup.exited) << setup.err;
    EXPECT_EQ(setup.status, 1);  // Move Control opened and closed, then Setup cancelled
    ProcessResult plot = RunScripted(dir, "click 2\n", {"plot", "--dialog", "--base", base, "--device", device,
                                                         "--output", dir / "out", SourcePath("examples/base/designs/sign.tsd")});
    ASSERT_TRUE(plot.exited) << plot.err;
    for (const ProcessResult* r : {&setup, &plot}) {
      EXPECT_EQ(r->err.find("Error Loading Tool Parameters"), std::string::npos) << r->err;
      EXPECT_EQ(r->err.find("Using Default"), std::string::npos) << r->err;
    }
  }
}

}  // namespace

// setup chooses its backend as plot does: the GUI asked for without a
// display is refused before any dialog (headless it would be cancelled),
// by --ui or TESOUT_UI, and --ui headless still takes the script.
TEST(SetupBackend, TheUiOptionAndTheEnvironmentChooseTheWindows) {
  TempDir dir;
  const std::string base = CopyOfBase(dir);
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) unsetenv(name);
  ProcessResult asked = RunScripted(dir, "click 1\n", {"setup", "--base", base, "--ui", "gui"});
  EXPECT_EQ(asked.status, 2) << asked.err;
  EXPECT_NE(asked.err.find("display"), std::string::npos) << asked.err;
  setenv("TESOUT_UI", "gui", 1);
  ProcessResult by_environment = RunScripted(dir, "click 1\n", {"setup", "--base", base});
  unsetenv("TESOUT_UI");
  EXPECT_EQ(by_environment.status, 2) << by_environment.err;
  ProcessResult headless = RunScripted(dir, "click 1\n", {"setup", "--base", base, "--ui", "headless"});
  EXPECT_EQ(headless.status, 0) << headless.err;
}
