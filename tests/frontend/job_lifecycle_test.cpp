// The job frame: what DEV_Initial sends and decides before the first
// primitive, continuation parts, and how DEV_EndJob ends (or keeps) a job.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/driver_state.h"
#include "tesout/job.h"
#include "frontend/job_started.h"
#include "frontend/movement.h"
#include "support/job_bench.h"
#include "transport/abort_flag.h"

namespace {

using Lines = std::vector<std::string>;

// A relative plotter with every job-frame template.
BenchDevice Plotter(const std::string& setup_extra = "", const std::string& generic_extra = "") {
  // MergeIniLines lets the extra lines override the base ones, so a test restates only the keys it
  // changes. XYMoveAbs=1 in setup_extra turns the PR; of the base into PA;, and a new StartJob in
  // generic_extra replaces SJ;.
  return BenchDevice{
      MergeIniLines("XYMoveAbs=0\n", setup_extra),
      MergeIniLines("StartJob=SJ;\nEndJob=EJ%.0lf;\nAbsMove=PA;\nRelMove=PR;\nPenUp=PU;\nPenDn=PD;\n"
                    "MoveUp=M%.0lf,%.0lf\nMoveDn=D%.0lf,%.0lf\n",
                    generic_extra),
      "[Tool1]\nToolInit=TI;\nToolEnd=TE;\n[MoveControl]\nVariables=2\nV1=Speed,cm,0,100,VS%d;\n"
      "V2=Force,1,0,100,FS%d;\n"};
}

// The pairs given to BenchJob set variable 0 to 11 and variable 1 to 12, which come out through V1
// and V2 as VS11; and FS12;. SendInitBefore=1 moves the tool's TI; ahead of them, and
// MoveControl=0 drops them altogether.
TEST(JobStart, SendsStartJobVariablesToolInitAndMoveMode) {
  struct Case {
    const char* setup;
    const char* expected;
  } cases[] = {
      {"", "SJ;\nVS11;\nFS12;\nTI;\nPR;\n"},
      {"SendInitBefore=1\nXYMoveAbs=1\n", "SJ;\nTI;\nVS11;\nFS12;\nPA;\n"},
      {"MoveControl=0\n", "SJ;\nTI;\nPR;\n"},
  };
  for (const Case& c : cases) {
    JobBench bench(Plotter(c.setup));
    DEV_Initial(BenchJob(0, 0, 0, {{0, 11}, {1, 12}}));
    EXPECT_EQ(bench.Take(), c.expected) << c.setup;
  }
}

TEST(JobStart, KdxFileIsTheStartJobText) {
  JobBench bench(Plotter("KDXfile=/jobs/sign.kdx\n", "StartJob=IN %s;\n"));
  DEV_Initial(BenchJob(0));
  // The expected text is exactly 20 characters long. Its final V is the start of the first
  // variable line, so nothing may come between the start text and the variables.
  EXPECT_EQ(bench.Take().substr(0, 20), "IN /jobs/sign.kdx;\nV");
}

// Selector -2 reaches the driver as word112=2 and picks the section [Tool3], one above the column
// because sections count from 1. That section's SwapAxis=1 is why the move 10,20 arrives as 20,10.
TEST(JobStart, NegativeSelectorChoosesColumnAndToolSection) {
  BenchDevice device = Plotter();
  device.sections += "[Tool3]\nSwapAxis=1\n";
  JobBench bench = JobBench::WithRecorder(device);
  JobRecord job = BenchJob(-2, 4);
  DEV_Initial(job);
  DEV_MovePlotterlong(10, 20, 0, 1);
  EXPECT_EQ(EventsOf(bench.Events(), "slot: "),
            (Lines{"Initial word3=4 word112=2", "Move 0,0,0,0", "ChangePen 0,0", "Move 20,10,0,1"}));
}

TEST(JobStart, SecondInitialOfAnOpenJobSendsNothing) {
  JobBench bench(Plotter());
  DEV_Initial(BenchJob(0));
  bench.Take();
  EXPECT_EQ(DEV_Initial(BenchJob(0)), 0);
  EXPECT_EQ(bench.Take(), "");
  EXPECT_TRUE(JobStarted());
}

// ZMoveUpDn=1 alone already lifts the tool (PU;), but an explicit NeedToolUpAtStart=0 wins over
// it, as the third and fourth rows show.
TEST(JobStart, FirstMoveCarriesThePenStateAtStart) {
  struct Case {
    const char* setup;
    const char* expected;  // DEV_Initial, then a pen-down move
  } cases[] = {
      // A buffered zero move without a pen change: nothing goes out for it.
      {"", "SJ;\nVS0;\nFS0;\nTI;\nPR;\nPD;\nD5,0\n"},
      // The tool is lifted before the first pen-down move.
      {"NeedToolUpAtStart=1\n", "SJ;\nVS0;\nFS0;\nTI;\nPR;\nPU;\nPD;\nD5,0\n"},
      {"ZMoveUpDn=1\nNeedToolUpAtStart=0\n", "SJ;\nVS0;\nFS0;\nTI;\nPR;\nPD;\nD5,0\n"},
      {"ZMoveUpDn=1\n", "SJ;\nVS0;\nFS0;\nTI;\nPR;\nPU;\nPD;\nD5,0\n"},
      {"BufferPenUps=0\nNeedToolUpAtStart=1\n", "SJ;\nVS0;\nFS0;\nTI;\nPR;\nPU;\nPD;\nD5,0\n"},
  };
  for (const Case& c : cases) {
    JobBench bench(Plotter(c.setup));
    DEV_Initial(BenchJob(0));
    DEV_MovePlotterlong(5, 0, 0, 1);
    EXPECT_EQ(bench.Take(), c.expected) << c.setup;
  }
}

// The pen-up move of 100 is held back until DEV_EndJob flushes it. SendLastMove=0 drops only the
// travel M100,0; the PU; still goes out, so the tool does not end the job lowered.
TEST(JobEnd, SendsPendingTravelThenToolEndAndEndJob) {
  struct Case {
    const char* setup;
    const char* expected;
  } cases[] = {
      {"", "PD;\nD1,0\nPU;\nM100,0\nTE;\nEJ0;\n"},
      {"SendLastMove=0\n", "PD;\nD1,0\nPU;\nTE;\nEJ0;\n"},
  };
  for (const Case& c : cases) {
    JobBench bench(Plotter(c.setup));
    DEV_Initial(BenchJob(0));
    bench.Take();
    DEV_MovePlotterlong(1, 0, 0, 1);
    DEV_MovePlotterlong(100, 0, 0, 0);
    EXPECT_EQ(DEV_EndJob(0), 1);
    EXPECT_EQ(bench.Take(), c.expected) << c.setup;
    EXPECT_FALSE(JobStarted());
  }
}

TEST(JobEnd, WithoutAnOpenJobReturnsTheStatus) {
  JobBench bench = JobBench::WithRecorder(Plotter());
  EXPECT_EQ(DEV_EndJob(7), 7);
  EXPECT_EQ(EventsOf(bench.Events(), "slot: "), Lines{});
}

// While the part's word 96 is set, DEV_EndJob returns 0 and leaves the job open. Only after
// DEV_Initial has seen a part without it does DEV_EndJob reach the driver, so four calls to begin
// or end parts around one move give a single Initial and a single EndJob.
TEST(JobEnd, ContinuationPartsShareOneJob) {
  JobBench bench = JobBench::WithRecorder(Plotter());
  JobRecord part = BenchJob(0);
  part.pen.rows[23][0] = 1;  // job word 96: the job goes on in another part
  EXPECT_EQ(DEV_Initial(part), 1);
  DEV_MovePlotterlong(100, 0, 0, 0);  // not buffered in a continuation part
  EXPECT_EQ(DEV_EndJob(0), 0);
  EXPECT_TRUE(JobStarted());
  EXPECT_EQ(DEV_Initial(part), 1);   // the open job: nothing sent
  JobRecord last = BenchJob(0);
  EXPECT_EQ(DEV_Initial(last), 0);
  EXPECT_EQ(DEV_EndJob(0), 40);
  EXPECT_FALSE(JobStarted());
  EXPECT_EQ(EventsOf(bench.Events(), "slot: "),
            (Lines{"Initial word3=0 word112=0", "Move 0,0,0,0", "Move 100,0,0,0", "EndJob 0"}));
}

TEST(JobEnd, AbortedJobEndsWithCancelEndJob) {
  JobBench bench(Plotter("", "CancelEndJob=\\027CX;\n"));
  DEV_Initial(BenchJob(0));
  bench.Take();
  DEV_MovePlotterlong(1, 0, 0, 1);
  SetAbort(1);
  DEV_MovePlotterlong(1, 0, 0, 1);
  EXPECT_EQ(DEV_EndJob(0), 1);
  // The pen is lifted where it stands, then the cancel text.
  EXPECT_EQ(bench.Take(), "PD;\nD1,0\nPU;\n\x1b" "CX;\n");
  EXPECT_EQ(GetAbortFlag(), 1);
}

TEST(JobEnd, AbortPassesMinusOneToTheDriver) {
  JobBench bench = JobBench::WithRecorder(Plotter());
  DEV_Initial(BenchJob(0));
  SetAbort(1);
  // The result is one less than the 40 that status 0 gives in ContinuationPartsShareOneJob, in
  // step with the -1 passed to the slot in place of the caller's 0.
  EXPECT_EQ(DEV_EndJob(0), 39);
  EXPECT_EQ(EventsOf(bench.Events(), "slot: ").back(), "EndJob -1");
}

}  // namespace
