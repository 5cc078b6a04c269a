// The JOGZ dialog at the start of a job, driven by the scripted user: the
// stored machine settings, the moves each control sends, Set and Recall,
// OK making the position the origin, Cancel aborting the job.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tesout/job.h"
#include "frontend/job_started.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/window.h"
#include "resources/jogz.h"
#include "support/job_bench.h"
#include "transport/abort_flag.h"

namespace {

using namespace resources;
using ui::script::Action;

BenchDevice JogRouter(const std::string& setup) {
  return BenchDevice{MergeIniLines("JOGZ=1\nXYMoveAbs=0\nZMoveAbs=0\n", setup),
                     "Move3d=J%.0lf,%.0lf,%.0lf;\nMode3d=M3;\nMode2d=M2;\nHome=H%.0lf,%.0lf,%.0lf;\n"
                     "CancelEndJob=CX;\n"};
}

// Runs fn inside the dialog, as the user's next action.
void InDialog(std::function<void(HWND)> fn) {
  ui::script::Queue(Action::Call([fn] { fn(ui::ActiveModalDialog()); }).In(kJogTemplate));
}

int BarRange(HWND dialog, int id) {
  int low = -1, high = -1;
  ui::GetScrollRange(ui::GetDlgItem(dialog, id), SB_CTL, &low, &high);
  return low == 0 ? high : -1;
}

TEST(JogDialog, MalformedSettingsFallBackToTheirDefaults) {
  JobBench bench(JogRouter("mmDimensions=500;500\nStepsPermm=0,0,0\n"));
  int ranges[3] = {};
  std::string max_label;
  int y_bar = -1;
  InDialog([&](HWND d) {
    for (int axis = 0; axis < 3; ++axis) ranges[axis] = BarRange(d, kJogBarX + axis);
    max_label = ui::DlgItemText(d, kJogMaxLabelX + 2);
    y_bar = ui::GetScrollPos(ui::GetDlgItem(d, kJogBarY), SB_CTL);
  });
  ui::script::Queue(Action::Scroll(kJogBarX, SB_LINEDOWN).In(kJogTemplate));  // +1 step
  ui::script::Queue(Action::Scroll(kJogBarZ, SB_PAGEDOWN).In(kJogTemplate));  // +100 steps (1 mm)
  ui::script::Queue(Action::Scroll(kJogBarY, SB_LINEDOWN).In(kJogTemplate));  // y runs upward: -1 step
  ui::script::Queue(Action::Click(IDOK).In(kJogTemplate));
  EXPECT_NE(DEV_Initial(BenchJob(0, 5)), 0);
  EXPECT_EQ(ranges[0], 500);
  EXPECT_EQ(ranges[1], 500);
  EXPECT_EQ(ranges[2], 150);
  EXPECT_EQ(max_label, "150");
  EXPECT_EQ(y_bar, 500);
  EXPECT_EQ(bench.Take(), "M3;\nJ1,0,0;\nJ0,0,100;\nJ0,-1,0;\nJ0,0,0;\nH1,-1,100;\nM2;\n");
  EXPECT_EQ(bench.SetupValue("JogXYZ"), "1,-1,100");
  EXPECT_EQ(GetAbortFlag(), 0);
}

TEST(JogDialog, DraggingMovesOnlyWhenTheThumbIsReleased) {
  JobBench bench(JogRouter("mmDimensions=400,300,100\nStepsPermm=10,10,10\n"));
  std::string field_y;
  ui::script::Queue(Action::DragThumb(kJogBarY, 200).In(kJogTemplate));
  InDialog([&](HWND d) { field_y = ui::DlgItemText(d, kJogFieldY); });
  ui::script::Queue(Action::Scroll(kJogBarX, SB_THUMBTRACK, 50).In(kJogTemplate));
  ui::script::Queue(Action::Click(IDCANCEL).In(kJogTemplate));
  DEV_Initial(BenchJob(0, 5));
  EXPECT_EQ(field_y, "100.00");  // (300 - 200) mm
  EXPECT_EQ(bench.Take(), "M3;\nJ0,1000,0;\nM2;\n");
}

TEST(JogDialog, SetStoresNegativeStepsAndRecallLoadsZero) {
  JobBench bench(JogRouter(""));
  ui::script::Queue(Action::Type(kJogFieldX, "-3").In(kJogTemplate));
  ui::script::Queue(Action::Type(kJogFieldY, "2.5").In(kJogTemplate));
  ui::script::Queue(Action::Click(kJogSet).In(kJogTemplate));
  ui::script::Queue(Action::Click(IDOK).In(kJogTemplate));
  DEV_Initial(BenchJob(0, 5));
  EXPECT_EQ(bench.SetupValue("JogXYZ"), "-300,250,0");
  DEV_EndJob(0);
  bench.Take();

  std::string field_x, field_y;
  ui::script::Queue(Action::Click(kJogRecall).In(kJogTemplate));
  InDialog([&](HWND d) {
    field_x = ui::DlgItemText(d, kJogFieldX);
    field_y = ui::DlgItemText(d, kJogFieldY);
  });
  ui::script::Queue(Action::Click(IDOK).In(kJogTemplate));
  DEV_Initial(BenchJob(0, 5));
  EXPECT_EQ(field_x, "0.00");
  EXPECT_EQ(field_y, "2.50");
  // Recall: up to z 0 where it is, across at z 0, then down (z is 0 here too).
  EXPECT_EQ(bench.Take(), "M3;\nJ0,0,0;\nJ0,250,0;\nJ0,0,0;\nJ0,0,0;\nH0,250,0;\nM2;\n");
}

TEST(JogDialog, CancelAbortsTheJob) {
  JobBench bench(JogRouter(""));
  ui::script::Queue(Action::Scroll(kJogBarX, SB_PAGEDOWN).In(kJogTemplate));
  ui::script::Queue(Action::Click(IDCANCEL).In(kJogTemplate));
  EXPECT_EQ(DEV_Initial(BenchJob(0, 5)), 0);
  EXPECT_EQ(GetAbortFlag(), 1);
  EXPECT_TRUE(JobStarted());
  DEV_EndJob(0);
  // The machine stays where jogging moved it; the job ends as aborted.
  EXPECT_EQ(bench.Take(), "M3;\nJ100,0,0;\nM2;\nCX;\n");
}

}  // namespace
