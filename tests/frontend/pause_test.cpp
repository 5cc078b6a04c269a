// Pauses: which kinds pause, the pen lift and the device's pause command,
// the "Paused" box texts in both display units, and when no box is shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generic/default_handlers.h"
#include "tesout/job.h"
#include "frontend/movement.h"
#include "frontend/pause.h"
#include "platform/ui/headless_backend.h"
#include "platform/ui/win_constants.h"
#include "support/job_bench.h"
#include "transport/output_channel.h"

namespace {

using Lines = std::vector<std::string>;

BenchDevice Plotter(const std::string& setup = "", const std::string& generic = "",
                    const std::string& application = "") {
  BenchDevice d{MergeIniLines("XYMoveAbs=0\nSendPauses=1\n", setup),
                MergeIniLines("PenUp=PU;\nPenDn=PD;\nMoveDn=D%.0lf,%.0lf\nPause=PAUSE;\nPausePen=PP%d;\n"
                              "PauseBuffer=PB;\nPauseCopy=CP%d;\nPauseTool=TOOL %s;\nPauseDepth=Z%.2f;\n",
                              generic)};
  d.application = application;
  return d;
}

// A job with the pen down, ready for a pause.
void StartWithPenDown(JobBench& bench, int pauses, int transport_pause = 0) {
  JobRecord job = BenchJob(0, 0, pauses);
  job.pen.rows[23][1] = transport_pause;  // job word 97
  DEV_Initial(job);
  DEV_MovePlotterlong(1, 0, 0, 1);
  bench.Take();
  bench.Events();
}

TEST(Pause, KindOutsideTheMaskDoesNothing) {
  JobBench bench(Plotter());
  StartWithPenDown(bench, kPauseCopy);
  EXPECT_EQ(DEV_Pause(kPausePen, 3), 0);
  EXPECT_EQ(bench.Events(), Lines{});
}

TEST(Pause, LiftsSendsTheCommandThenShowsTheBox) {
  JobBench bench(Plotter());
  StartWithPenDown(bench, kPauseCopy);
  EXPECT_EQ(DEV_Pause(kPauseCopy, 0), 1);
  EXPECT_EQ(bench.Events(), (Lines{"sent: PU;\\n", "sent: CP0;\\n", "box: Paused | Starting copy #1 | OK -> OK"}));
}

// The boxes of a pause tell the operator what to do next: the information
// icon, never the error icon.
class IconsSeen : public ui::HeadlessBackend {
 public:
  int ShowMessageBox(const ui::MessageBoxRequest& box) override {
    icons.push_back(box.flags & MB_ICONMASK);
    return HeadlessBackend::ShowMessageBox(box);
  }
  std::vector<unsigned> icons;
};

TEST(Pause, TheBoxesShowTheInformationIcon) {
  JobBench bench(Plotter());
  StartWithPenDown(bench, kPauseCopy | kPauseTool | kPausePen | kPausePage);
  IconsSeen seen;
  ui::SetBackend(&seen);
  static char tool[] = "Vee 60";
  DEV_Pause(kPauseCopy, 0);
  DEV_Pause(kPauseTool, reinterpret_cast<intptr_t>(tool));
  DEV_Pause(kPausePen, 2);
  DEV_Pause(kPausePage, 2);
  ui::SetBackend(nullptr);
  EXPECT_EQ(seen.icons, (std::vector<unsigned>(4, MB_ICONINFORMATION)));
}

TEST(Pause, BufferPauseIsSentButNeverShown) {
  JobBench bench(Plotter());
  StartWithPenDown(bench, 0);  // kinds 32 and 64 are always in the mask
  EXPECT_EQ(DEV_Pause(kPauseBuffer, 0), 0);
  EXPECT_EQ(bench.Events(), (Lines{"sent: PU;\\n", "sent: PB;\\n"}));
}

TEST(Pause, DisplayPausesZeroSendsOnly) {
  JobBench bench(Plotter("DisplayPauses=0\n"));
  StartWithPenDown(bench, kPausePen);
  EXPECT_EQ(DEV_Pause(kPausePen, 4), 0);
  EXPECT_EQ(bench.Events(), (Lines{"sent: PU;\\n", "sent: PP4;\\n"}));
}

TEST(Pause, NoCommandWithoutSendPauses) {
  JobBench bench(Plotter("SendPauses=0\n"));
  StartWithPenDown(bench, kPauseTool);
  DEV_Pause(kPauseTool, reinterpret_cast<intptr_t>("V-bit"));
  EXPECT_EQ(bench.Events(), (Lines{"sent: PU;\\n", "box: Paused | New tool is: V-bit | OK -> OK"}));
}

TEST(Pause, RecordingShowsNoBox) {
  JobBench bench(Plotter("SendPauses=0\n"));
  StartWithPenDown(bench, kPausePen);
  SetRecordingMode(true);
  EXPECT_EQ(DEV_Pause(kPausePen, 2), 0);
  SetRecordingMode(false);
  EXPECT_EQ(EventsOf(bench.Events(), "box: "), Lines{});
}

TEST(Pause, TransportPauseGoesToTheTransportInsteadOfTheBox) {
  JobBench bench(Plotter("SendPauses=0\n"));
  StartWithPenDown(bench, kPausePen, 1);
  DEV_Pause(kPausePen, 2);
  for (const std::string& box : EventsOf(bench.Events(), "box: ")) {
    EXPECT_EQ(box.find("Paused |"), std::string::npos) << box;
  }
}

TEST(PauseCommand, TheFirstKindPicksItsKeyElseThePauseTemplate) {
  struct Case {
    int32_t kind;
    intptr_t data;
    const char* expected;
  };
  const double depth = 0.5;
  const Case cases[] = {
      {kPauseTool, reinterpret_cast<intptr_t>("Ball 3mm"), "TOOL Ball 3mm;\n"},
      {kPauseDepth, reinterpret_cast<intptr_t>(&depth), "Z0.50;\n"},
      {kPauseCopy | kPausePage, 5, "PAUSE;\n"},  // page (64) is tested first and has no key
      {kPauseTile, 0, "PAUSE;\n"},
      {0, 0, "PAUSE;\n"},
  };
  JobBench bench(Plotter());
  for (const Case& c : cases) {
    DEV_DefPause(c.kind, c.data);
    EXPECT_EQ(bench.Take(), c.expected) << c.kind;
  }
}

TEST(PauseBox, TextsInInchesAndMillimetres) {
  const double half_cm = 0.5;
  TilePauseRecord tile{12000, 6000, 0, (2 << 16) | 3};
  TilePauseRecord deep_tile{12000, 6000, 500, (2 << 16) | 3};
  struct Case {
    int32_t kind;
    intptr_t data;
    const char* inches;
    const char* millimetres;
  } cases[] = {
      {kPauseDepth, reinterpret_cast<intptr_t>(&half_cm), "New depth is 0.197 inches", "New depth is 5.000 mm"},
      {kPauseTile, reinterpret_cast<intptr_t>(&tile),
       "Vertical tile #2\r\nHorizontal tile #3\r\n\r\nWidth: 12.000 inches\r\nHeight: 6.000 inches",
       "Vertical tile #2\r\nHorizontal tile #3\r\n\r\nWidth: 304.800 mm\r\nHeight: 152.400 mm"},
      {kPauseTile, reinterpret_cast<intptr_t>(&deep_tile),
       "Vertical tile #2\r\nHorizontal tile #3\r\n\r\nWidth: 12.000 inches\r\nHeight: 6.000 inches\r\n"
       "Depth: 0.500 inches",
       "Vertical tile #2\r\nHorizontal tile #3\r\n\r\nWidth: 304.800 mm\r\nHeight: 152.400 mm\r\nDepth: 12.700 mm"},
      {kPauseCopy, 0, "Starting copy #1", "Starting copy #1"},
      {kPausePage, 4, "Starting page #4", "Starting page #4"},
      {kPausePen, 6, "Pen change to #6", "Pen change to #6"},
      {kPauseMaterial, reinterpret_cast<intptr_t>("Oak"), "New material is: Oak", "New material is: Oak"},
      {kPauseBuffer, 0, "", ""},
  };
  for (bool mm : {false, true}) {
    JobBench bench(Plotter("", "", mm ? "[Preferences]\nUnits=301\n" : ""));
    for (const Case& c : cases) EXPECT_EQ(PauseBoxText(c.kind, c.data), mm ? c.millimetres : c.inches) << c.kind;
  }
}

}  // namespace
