// tesout gui headless, in this process: a cut of the sign to the cutter on
// COM1 (a pseudo-terminal with the simulated device on its far end) shows
// its progress in the band, and Stop in the band mid-job ends the job
// through the abort path.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/tesout/desktop_band.h"
#include "apps/tesout/desktop_window.h"
#include "apps/tesout/dialog_script.h"
#include "host/substitute/substitute_host.h"
#include "pipeline/plot_job.h"
#include "platform/ui/ui.h"
#include "platform/ui/backend_choice.h"
#include "platform/ui/scripted_user.h"
#include "support/e2e_golden.h"
#include "support/e2e_process.h"
#include "support/serial_simulator.h"
#include "transport/output_channel.h"

namespace {

using ui::script::Action;

// What the band showed at one moment of the cut.
struct Shown {
  int percent = -1;                // the progress bar
  std::string text;                // "42 %  12345 bytes  0:12 left"
  long long bytes_sent = -1;       // the library's count then
};

HWND Band() {
  for (HWND child : ui::ChildWindows(substitute::MainWindow())) {
    if (ui::GetDlgItem(child, desktop::kProgressTextId) != nullptr) return child;
  }
  return nullptr;
}

Action Look(Shown* shown) {
  return Action::Call([shown] {
    HWND band = Band();
    shown->percent = static_cast<int>(ui::SendDlgItemMessage(band, desktop::kProgressId, PBM_GETPOS, 0, 0));
    shown->text = ui::DlgItemText(band, desktop::kProgressTextId);
    shown->bytes_sent = TesBytesSent();
  });
}

// Looks once the cut is over (its button takes clicks again).
Action LookWhenDone(Shown* shown) {
  return Action::Call([shown] {
    if (ui::IsWindowEnabled(ui::GetDlgItem(Band(), desktop::kCutId))) {
      Look(shown).call();
    } else {
      ui::script::Queue(LookWhenDone(shown).In("DESKTOP").After(1));  // one look a pump round
    }
  });
}

// The percentage and the bytes of a progress text.
void Parse(const std::string& text, int* percent, long long* bytes) {
  *percent = -1;
  *bytes = -1;
  std::sscanf(text.c_str(), "%d %%  %lld bytes", percent, bytes);
}

class DesktopCut : public ::testing::Test {
 protected:
  DesktopCut() {
    CopyTree(ExampleBase(), base());
    EXPECT_TRUE(ReplaceLineStarting(base() + "/tesmira5.ini", "COM1=", "COM1=" + device_.port_path()));
    WriteWholeFile(dir_ / "script.txt", "");
    setenv("TESOUT_SCRIPT", (dir_ / "script.txt").c_str(), 1);
    ui::ChooseBackend("headless", nullptr);
    ui::ResetForTesting();
  }
  ~DesktopCut() override { unsetenv("TESOUT_SCRIPT"); }
  std::string base() const { return dir_ / "base"; }
  // Runs the window on the sign (the cutter, device 0) with the actions
  // queued; with output set, every cut writes there.
  int Run(std::string* error, const std::string& design = SourcePath("examples/base/designs/sign.tsd"),
          const std::string& output = "") {
    DesktopOptions o;
    o.base_dir = base();
    o.design = design;
    o.output = output;
    o.device = 0;
    o.ui_mode = "headless";
    return RunDesktop(o, error);
  }
  TempDir dir_;
  SerialSimulator device_;
};

// Half-way the band shows a percentage strictly between 0 and 100 and the
// bytes the library had counted when it last showed them; at the end 100 %
// and every byte of the job, which the device received whole.
TEST_F(DesktopCut, TheBandShowsThePercentageAndTheBytesSent) {
  const std::string golden = ReadWholeFile(GoldenPath("sign_cutter.plt"));
  ASSERT_FALSE(golden.empty());
  Shown middle, end;
  ui::script::Queue(Action::Click(desktop::kCutId).In("DESKTOP"));
  ui::script::Queue(Look(&middle).In("DESKTOP").After(40));
  ui::script::Queue(LookWhenDone(&end).In("DESKTOP"));
  std::string error;
  ASSERT_EQ(Run(&error), 0) << error;
  ASSERT_TRUE(device_.WaitForBytes(golden.size(), kDeviceWaitMs));
  EXPECT_TRUE(SameBytes("received by the device", golden, device_.Received()));

  int percent = 0;
  long long bytes = 0;
  Parse(middle.text, &percent, &bytes);
  EXPECT_EQ(percent, middle.percent) << middle.text;
  EXPECT_GT(percent, 0) << middle.text;
  EXPECT_LT(percent, 100) << middle.text;
  EXPECT_GT(bytes, 0) << middle.text;
  EXPECT_LE(bytes, middle.bytes_sent) << middle.text;
  EXPECT_LT(bytes, static_cast<long long>(golden.size())) << middle.text;

  Parse(end.text, &percent, &bytes);
  EXPECT_EQ(percent, 100) << end.text;
  EXPECT_EQ(end.percent, 100);
  EXPECT_EQ(bytes, static_cast<long long>(golden.size())) << end.text;
  EXPECT_EQ(substitute::StatusNote(), "done: " + std::to_string(golden.size()) + " bytes to COM1 (" +
                                          device_.port_path() + ")");
}

// Stop clicked while the job sends: the job ends as an aborted one (the
// library's words in the status bar), the device got less than the whole
// job and no byte the job would not have sent up to there, and the window
// takes commands again.
TEST_F(DesktopCut, StopMidJobEndsThroughTheAbortPath) {
  const std::string golden = ReadWholeFile(GoldenPath("sign_cutter.plt"));
  ASSERT_FALSE(golden.empty());
  Shown after;
  ui::script::Queue(Action::Click(desktop::kCutId).In("DESKTOP"));
  ui::script::Queue(Action::Click(desktop::kStopId).In("DESKTOP").After(40));
  ui::script::Queue(LookWhenDone(&after).In("DESKTOP"));
  std::string error;
  EXPECT_EQ(Run(&error), 1);
  EXPECT_EQ(substitute::StatusNote(), "the job was aborted");
  // What the device got: whole lines of the job up to where it stopped,
  // then the pen lifted and the device's end of job.
  const std::string ending = "PU;SP0;\n";
  ASSERT_GT(after.bytes_sent, 0);
  ASSERT_TRUE(device_.WaitForBytes(static_cast<std::size_t>(after.bytes_sent), kDeviceWaitMs));
  std::string received = device_.Received();
  ASSERT_GE(received.size(), ending.size());
  EXPECT_EQ(received.substr(received.size() - ending.size()), ending) << received;
  std::size_t kept = received.size() - ending.size();
  while (kept > 0 && received.compare(received.rfind('\n', kept - 2) + 1, 2, "PU") == 0) {
    kept = received.rfind('\n', kept - 2) + 1;
  }
  EXPECT_EQ(received.compare(0, kept, golden, 0, kept), 0) << received;
  EXPECT_EQ(golden[kept - 1], '\n');
  EXPECT_GT(kept, golden.find("PD")) << "nothing was cut before the stop";
  EXPECT_LT(received.size(), golden.size());
  // The band's bytes are the library's count when it last showed them.
  int percent = 0;
  long long bytes = 0;
  // (looked at once Cut took clicks again: the window is back)
  Parse(after.text, &percent, &bytes);
  EXPECT_GT(percent, 0) << after.text;
  EXPECT_LT(percent, 100) << after.text;
  EXPECT_GT(bytes, 0) << after.text;
  EXPECT_LE(bytes, static_cast<long long>(received.size())) << after.text;
}

// A job that never waits for a port (here into a file) still lets the
// window handle its messages between commands: Stop clicked one pump round
// after Cut ends the job part-way through the abort path, and the file of
// the aborted job is not left behind.
TEST_F(DesktopCut, StopEndsAJobThatNeverWaitsForAPort) {
  std::string design = "units cm\nmove 0 0\n";
  for (int i = 0; i < 3000; ++i) design += "line " + std::to_string(i % 100 * 0.2) + " " + std::to_string(i / 100 * 0.3) + "\n";
  WriteWholeFile(dir_ / "lines.tsd", design);
  const std::string output = dir_ / "lines.plt";
  Shown middle;
  ui::script::Queue(Action::Click(desktop::kCutId).In("DESKTOP"));
  ui::script::Queue(Look(&middle).In("DESKTOP").After(1));
  ui::script::Queue(Action::Click(desktop::kStopId).In("DESKTOP"));
  std::string error;
  EXPECT_EQ(Run(&error, dir_ / "lines.tsd", output), 1);
  EXPECT_EQ(substitute::StatusNote(), "the job was aborted");
  EXPECT_GT(middle.percent, 0) << middle.text;
  EXPECT_LT(middle.percent, 100) << middle.text;
  EXPECT_NE(access(output.c_str(), F_OK), 0);
}

// A cut to a file opens no abort dialog, so its send loop does not pump:
// the window does at the job's progress points, and Stop still ends the
// job through the abort path (the file it would have written is gone).
TEST_F(DesktopCut, StopEndsACutToAFile) {
  const std::string design = dir_ / "long.tsd";
  std::string text = "units mm\nmove 0 0\n";
  for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i % 100) + " " + std::to_string(i % 7) + "\n";
  WriteWholeFile(design, text);
  Shown after;
  ui::script::Queue(Action::Click(desktop::kCutId).In("DESKTOP"));
  ui::script::Queue(Action::Click(desktop::kStopId).In("DESKTOP").After(20));
  ui::script::Queue(LookWhenDone(&after).In("DESKTOP"));
  DesktopOptions o;
  o.base_dir = base();
  o.design = design;
  o.device = 0;
  o.ui_mode = "headless";
  o.output = dir_ / "out.plt";
  std::string error;
  EXPECT_EQ(RunDesktop(o, &error), 1);
  EXPECT_EQ(substitute::StatusNote(), "the job was aborted");
  int percent = 0;
  long long bytes = 0;
  Parse(after.text, &percent, &bytes);
  EXPECT_LT(percent, 100) << after.text;
  EXPECT_FALSE(FileExists(dir_ / "out.plt"));
}

// Cut by Color from the window's list of dialogs: the job's own Cut by
// Color dialog picks the layers (here the second, then the first), and the
// output is that of tesout plot --by-colour with the same answers.
TEST_F(DesktopCut, CutByColorFromTheWindowIsThePlotsByColour) {
  const std::string design = dir_ / "layers.tsd";
  WriteWholeFile(design, "units mm\nlayer 1\nmove 0 0\nline 10 0\nlayer 2\nmove 0 20\nline 10 20\n");
  const char* const answers[] = {"select 104 1", "click 1", "select 104 0", "click 1"};
  std::string error;
  // The window pumps while it cuts: the answers name their dialog.
  ui::script::Queue(Action::Select(desktop::kDialogsId, 1).In("DESKTOP"));
  for (int layer : {1, 0}) {
    ui::script::Queue(Action::Select(104, layer).In("CUT_BY_COLOR"));
    ui::script::Queue(Action::Click(1).In("CUT_BY_COLOR"));
  }
  DesktopOptions o;
  o.base_dir = base();
  o.design = design;
  o.device = 0;
  o.ui_mode = "headless";
  o.output = dir_ / "window.plt";
  ASSERT_EQ(RunDesktop(o, &error), 0) << error;
  const std::string window_note = substitute::StatusNote();
  for (const char* line : answers) ASSERT_TRUE(QueueScriptLine(line, &error)) << error;
  PlotOptions plot;
  plot.base_dir = base();
  plot.device = 0;
  plot.design = design;
  plot.output = dir_ / "plot.plt";
  plot.choices.by_colour = true;
  ASSERT_EQ(RunPlot(plot, &error), 0) << error;
  const std::string cut = ReadWholeFile(dir_ / "window.plt");
  EXPECT_EQ(cut, ReadWholeFile(dir_ / "plot.plt"));
  // The window counted the bytes where --output wrote them.
  EXPECT_EQ(window_note, "done: " + std::to_string(cut.size()) + " bytes to " + std::string(dir_ / "window.plt"));
  // Layer 2 (y = 20 mm) went first, after the registration marks.
  ASSERT_NE(cut.find("PD1000,600;"), std::string::npos) << cut;
  EXPECT_LT(cut.find("PD1000,1400;"), cut.find("PD1000,600;")) << cut;
}

// The designs opened are listed in the next session's Recent list, newest
// first, from the base directory's recent_designs.txt.
TEST_F(DesktopCut, RecentDesignsAreKeptInTheBase) {
  std::string error;
  DesktopOptions o;
  o.base_dir = base();
  o.ui_mode = "headless";
  const std::string sign = SourcePath("examples/base/designs/sign.svg");
  const std::string plaque = SourcePath("examples/base/designs/plaque.dxf");
  for (const std::string& design : {sign, plaque}) {
    o.design = design;
    ASSERT_EQ(RunDesktop(o, &error), 0) << error;
  }
  EXPECT_EQ(ReadWholeFile(base() + "/recent_designs.txt"), plaque + "\n" + sign + "\n");
  std::vector<std::string> listed;
  ui::script::Queue(Action::Call([&listed] {
    HWND band = Band();
    int count = static_cast<int>(ui::SendDlgItemMessage(band, desktop::kRecentId, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[4096] = "";
      ui::SendDlgItemMessage(band, desktop::kRecentId, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      listed.push_back(text);
    }
  }).In("DESKTOP"));
  o.design.clear();
  ASSERT_EQ(RunDesktop(o, &error), 0) << error;
  EXPECT_EQ(listed, (std::vector<std::string>{plaque, sign}));
}

}  // namespace
