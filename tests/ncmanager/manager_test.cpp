// The manager opened on a recorded job: NCManager, CheckNCManager,
// SizeNCManager and IsOutputManagerActive, the recorded records, the list
// and Output Control windows, where they are placed, the toolbar, playback
// and drawing, and output from a line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/driver_state.h"
#include "tesout/job.h"
#include "tesout/job_record.h"
#include "frontend/movement.h"
#include "frontend/tool_change.h"
#include "tesout/arc_record.h"
#include "generic/send_command.h"
#include "generic/plot_resolution.h"
#include "generic/transform.h"
#include "host/host.h"
#include "host/substitute/substitute_host.h"
#include "host/substitute/view_drawing.h"
#include "host/substitute/view_screen.h"
#include "platform/ui/drawing.h"
#include "ncmanager/arc_geometry.h"
#include "ncmanager/draw_command.h"
#include "ncmanager/manager_state.h"
#include "ncmanager/manager_windows.h"
#include "ncmanager/nc_manager.h"
#include "ncmanager/nc_output.h"
#include "ncmanager/store_operations.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/save_as.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/toolbar.h"
#include "platform/ui/window.h"
#include "resources/nc_dialogs.h"
#include "support/nc_base.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"

namespace {

// Written by JobCut and read back by the tests. The fixture's constructor resets g_cuts but leaves
// g_cut_mode alone, so g_cut_mode holds the mode of the latest cut.
int g_cut_mode = -1;
int g_cuts = 0;

// The host's job: a move, a line, a line back and the end of the job.
// Opens the output channel and starts a job on the device at the origin,
// as the host's cut does; false when the channel will not open.
bool StartTestJob() {
  OutputJobRecord out{};
  if (StartPrinter(nullptr, 0, &out) == 0) return false;
  JobRecord job{};
  // The pen data has to be loaded before SetPlotResol, which takes its resolution from it, and
  // before DEV_Initial, which receives the whole job record.
  DEV_LoadPenData(&job.pen);
  SetPlotResol(job.pen.resolution, 0, 0, 0);
  SetWorldtoPlotterTrans(0, 0);
  SetPlotterOrigin(0, 0);
  DEV_Initial(job);
  return true;
}

// Stands in for the host's cut while the manager records. The moves are relative and the last
// argument is the pen: from the origin they reach (1000,0) with the pen up, then (1000,2000) and
// (-500,-500) with it down, which the list shows as one G0 and two G1 lines. The counter goes up
// before the job starts, so a cut whose channel will not open is counted as well.
int JobCut(HWND, HINSTANCE, int mode, int) {
  g_cut_mode = mode;
  ++g_cuts;
  if (!StartTestJob()) return 0;
  DEV_MovePlotterlong(1000, 0, 0, 0);
  DEV_MovePlotterlong(0, 2000, 0, 1);
  DEV_MovePlotterlong(-1500, -2500, 0, 1);
  DEV_EndJob(0);
  EndPrinter(nullptr);
  return 1;
}

// Fixture whose host cuts with JobCut. Tests call Open to record that job through NCManager, then
// read the list box through Lines and Line.
class Manager : public ::testing::Test {
 protected:
  // base_ is constructed before this body runs. The installed service table is copied and put back
  // with only the cut replaced, so the substitute host's other services stay in place. This has to
  // happen before a test calls Open, because the recording is made by the cut.
  explicit Manager(const std::string& setup = "") : base_(setup) {
    TesHostServices t = substitute::InstalledTable();
    t.cut = JobCut;
    substitute::InstallTable(t);
    g_cuts = 0;
  }
  HWND View() const { return substitute::ViewWindow(); }
  int Open(int mode = 5) { return NCManager(View(), nullptr, nullptr, nullptr, mode); }
  HWND List() const { return CommandListBox(); }
  long Lines() const { return static_cast<long>(ui::SendMessage(List(), LB_GETCOUNT, 0, 0)); }
  // Reads one line as the list box shows it, with number and coordinates filled in. LB_GETTEXT is
  // given no buffer size, so a line has to fit in 256 bytes with its terminator.
  std::string Line(long i) const {
    char text[256] = "";
    ui::SendMessage(List(), LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    return text;
  }
  NcBase base_;
};

// Follows one manager from opening to closing: the cut runs once, the records and list lines agree
// one to one, a second Open is refused without another cut, and CheckNCManager closes the windows
// but leaves the recording on disk.
TEST_F(Manager, RecordsTheJobAndOpensOnce) {
  EXPECT_EQ(IsOutputManagerActive(), 0);
  ASSERT_EQ(Open(5), 1);
  EXPECT_EQ(g_cut_mode, 5);
  EXPECT_EQ(IsOutputManagerActive(), 1);
  EXPECT_FALSE(InRecordingMode());
  std::vector<NcCommandRecord> records = base_.ReadRecords();
  // The recording is a plain run of 360-byte records, so the five records here make a file of 1800
  // bytes.
  EXPECT_EQ(ReadWholeFile(base_.SimFile()).size(), records.size() * 360);
  EXPECT_EQ(Lines(), static_cast<long>(records.size()));
  const int kinds[] = {kNcPlain, kNcLine, kNcLine, kNcLine, kNcPlain};
  const char* lines[] = {"N10 G90\n", "N20 G0 X1000 Y0\n", "N30 G1 X1000 Y2000\n", "N40 G1 X-500 Y-500\n",
                         "N50 M30\n"};
  // Must be an ASSERT: the loop below indexes kinds and lines by the number of records.
  ASSERT_EQ(records.size(), std::size(kinds));
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].Kind, kinds[i]) << i;
    EXPECT_EQ(Line(static_cast<long>(i)), lines[i]) << i;
  }
  EXPECT_STREQ(records[2].Text, "G1 X%.0lf Y%.0lf\n");  // the template, translated for the list
  // The label is a template too. The list fills it with ten times the line's place among the
  // numbered lines, so the first shows N10 and the fifth N50.
  EXPECT_STREQ(records[2].Label, "N%d ");
  EXPECT_EQ(records[2].StartX, 1000);
  EXPECT_EQ(records[2].EndY, 2000);
  EXPECT_EQ(records[4].EndX, -500);  // the plain command after a line carries its fields
  EXPECT_EQ(records[4].PenState, 1);
  EXPECT_EQ(SelectedLine(), 0);
  EXPECT_EQ(ui::GetFocus(), List());
  EXPECT_TRUE(ui::IsWindowVisible(NcState().control_window));
  EXPECT_EQ(Open(5), 0);  // one manager at a time
  EXPECT_EQ(g_cuts, 1);
  EXPECT_EQ(substitute::Record().hide_ui_count, 1);
  CheckNCManager();
  EXPECT_EQ(IsOutputManagerActive(), 0);
  EXPECT_EQ(substitute::Record().show_ui_count, 1);
  EXPECT_EQ(NcState().list_window, nullptr);
  EXPECT_EQ(NcState().control_window, nullptr);
  EXPECT_TRUE(FileExists(base_.SimFile()));
  CheckNCManager();  // nothing open: nothing happens
  SizeNCManager();
  EXPECT_EQ(substitute::Record().show_ui_count, 1);
}

// Uses no fixture because each case needs its own device setup, and so its own NcBase and a
// freshly installed cut. The manager is closed at the end of each pass, before that pass's base
// goes away.
TEST(ManagerUnmarked, WarnsForADeviceNeitherGenericNorMarked) {
  struct Case {
    const char* setup;
    bool warned;
  } cases[] = {{"", false}, {"Generic=0\nncmanager=1\n", false}, {"Generic=0\n", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setup);
    NcBase base(c.setup);
    TesHostServices t = substitute::InstalledTable();
    t.cut = JobCut;
    substitute::InstallTable(t);
    // Boxes logged earlier would otherwise be found by the search below and counted as this case's
    // warning.
    ui::script::ClearLog();
    ASSERT_EQ(NCManager(substitute::ViewWindow(), nullptr, nullptr, nullptr, 0), 1);
    bool warned = false;
    for (const std::string& line : ui::script::BoxLog()) {
      warned = warned || line.find("Feature may not be fully implemented for this driver") != std::string::npos;
    }
    EXPECT_EQ(warned, c.warned);
    CheckNCManager();
  }
}

// Checks the placing arithmetic alone, with no windows. In the AllBars case the left edge is 600 +
// 32 + 25 = 657, the top is 39 for the status bar + 28 for the top bar = 67, and the bottom is 600
// - 20 for the ruler - 30 for the palette - 22 for the bottom bar = 528. The right edge stays at
// 880 because the vertical ruler is on the left.
TEST(ManagerPlacing, ListRectangles) {
  PlacingInputs in;
  in.frame = RECT{0, 0, 900, 700};
  in.view_client = RECT{0, 0, 880, 600};
  in.ruler_height = 20;
  in.ruler_width = 25;
  struct Case {
    const char* name;
    bool ruler_left, ruler_top, status_top, palette_top;
    int top_bar, palette_bar, bottom_bar;
    RECT expected;
  } cases[] = {
      // left = 600 + 32 (+ the vertical ruler on the left); status bar 3 x 13.
      {"RulersRightAndBottom", false, false, true, false, -1, -1, -1, RECT{632, 39, 855, 580}},
      {"RulersLeftAndTop", true, true, true, false, -1, -1, -1, RECT{657, 59, 880, 600}},
      {"StatusBelowPaletteAbove", false, false, false, true, -1, 30, -1, RECT{632, 30, 855, 541}},
      {"AllBars", true, false, true, false, 28, 30, 22, RECT{657, 67, 880, 528}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same inputs object serves all cases, so every field that varies is set again here. A bar
    // size of -1 means there is no such bar, and it adds nothing: the first case's bottom is 600 -
    // 20 = 580.
    in.vertical_ruler_left = c.ruler_left;
    in.horizontal_ruler_top = c.ruler_top;
    in.status_on_top = c.status_top;
    in.palette_on_top = c.palette_top;
    in.top_bar = c.top_bar;
    in.palette_bar = c.palette_bar;
    in.bottom_bar = c.bottom_bar;
    RECT r = ManagerListRect(in);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
}

TEST_F(Manager, PlacesTheListBesideTheViewFromTheHostsSettings) {
  host::WriteIntHarlund("View", "Ruler Height", 20);
  host::WriteIntHarlund("View", "Ruler Width", 25);
  host::WriteIntHarlund("View", "Vertical Ruler Left", 1);
  host::WriteIntHarlund("Status", "On Top", 0);
  host::WriteIntHarlund("Palette", "On Top", 1);
  ui::MoveWindow(substitute::MainWindow(), 0, 0, 900, 700, false);
  ui::MoveWindow(View(), 10, 10, 880, 600, false);
  HWND palette = ui::CreateTopLevelWindow("Palette", "Palette");
  ui::MoveWindow(palette, 0, 0, 400, 30, false);
  HWND hidden = ui::CreateTopLevelWindow("Bar", "Bar");
  ui::ShowWindow(hidden, SW_HIDE);
  ASSERT_EQ(NCManager(View(), hidden, palette, nullptr, 0), 1);
  RECT list{}, view{};
  ui::GetWindowRect(NcState().list_window, &list);
  ui::GetWindowRect(View(), &view);
  RECT parent{};
  ui::GetWindowRect(View(), &parent);
  EXPECT_EQ(view.right - view.left, 600);  // two thirds of the frame
  // The Output Control window at the top of the list's place, the list
  // below it: it covers neither the list nor the view.
  RECT control{};
  ui::GetWindowRect(NcState().control_window, &control);
  EXPECT_EQ(control.left - parent.left, 657);
  EXPECT_EQ(control.top - parent.top, 30);
  EXPECT_GE(control.left, view.right);
  EXPECT_GT(control.bottom, control.top);
  EXPECT_EQ(list.left - parent.left, 657);
  EXPECT_EQ(list.top, control.bottom);
  EXPECT_EQ(list.bottom - parent.top, 600 - 20 - 39);
  RECT box{};
  ui::GetWindowRect(List(), &box);
  EXPECT_EQ(box.right - box.left, list.right - list.left);  // the list fills its window
  EXPECT_EQ(box.bottom - box.top, list.bottom - list.top);

  // The user moves the list window: the view ends where it begins.
  ui::SendMessage(NcState().list_window, WM_MOVE, 0, MAKELPARAM(700, 30));
  ui::GetWindowRect(View(), &view);
  EXPECT_EQ(view.left, 10);
  EXPECT_EQ(view.right - view.left, 0 + 700 - 10);
}

// Checks the toolbar against a table in display order. The eleven entries include two separators,
// marked in the table by image -1. Command ids do not follow the display order: stepping, 104,
// comes before running, 103.
TEST_F(Manager, ToolbarButtonsAndTooltips) {
  ASSERT_EQ(Open(), 1);
  HWND bar = ui::GetDlgItem(NcState().control_window, resources::kNcToolbar);
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(ui::SendMessage(bar, TB_BUTTONCOUNT, 0, 0), 11);
  const struct {
    int image, command;
    const char* tooltip;
  } expected[] = {{0, 102, "Go to the beginning"},  {1, 104, "Run Line by Line"}, {2, 103, "Run the Output File"},
                  {3, 105, "Stop Output Simulation"}, {4, 106, "Go to Line"},      {5, 111, "Go to Next Tool Up"},
                  {-1, 0, nullptr},                   {6, 107, "Insert a new command"}, {7, 108, "Delete a command"},
                  {-1, 0, nullptr},                   {8, 110, "Save to file or output"}};
  for (int i = 0; i < 11; ++i) {
    TBBUTTON b{};
    ASSERT_TRUE(ui::SendMessage(bar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b)));
    // Asked of the separators too, since it comes before they are skipped.
    EXPECT_NE(b.fsState & TBSTATE_ENABLED, 0) << i;
    if (expected[i].image < 0) {
      EXPECT_EQ(b.fsStyle & TBSTYLE_SEP, TBSTYLE_SEP) << i;
      continue;
    }
    EXPECT_EQ(b.iBitmap, expected[i].image) << i;
    EXPECT_EQ(b.idCommand, expected[i].command) << i;
    EXPECT_EQ(ui::ToolTipText(bar, b.idCommand), expected[i].tooltip) << i;
  }
  EXPECT_EQ(ui::WindowText(NcState().control_window), "Output Control");
}

// Ten lines from (0,0) along X, every third one a move.
std::vector<NcCommandRecord> TenLines() {
  std::vector<NcCommandRecord> records;
  for (int i = 0; i < 10; ++i) records.push_back(LineRecord(i * 100, 0, (i + 1) * 100, 0, i % 3 == 0 ? 0 : 1));
  return records;
}

// Fixture that opens the manager on records written straight to the recording, without running the
// host's cut. Tests then choose a line, run a toolbar command and look at what was drawn into the
// view.
class Windows : public Manager {
 protected:
  // The records must be on disk before the manager opens on them. The view's drawing is cleared
  // last, so that tests count only what their own commands draw. A failed ASSERT here leaves only
  // this helper; the calling test goes on.
  void OpenOn(const std::vector<NcCommandRecord>& records) {
    base_.WriteRecords(records);
    std::string error;
    ASSERT_TRUE(OpenManagerOnRecording(&error)) << error;
    CreateManagerWindows(View());
    substitute::ClearViewDrawing();
  }
  // The start X of each polyline drawn (cm back to plotter units).
  std::vector<long> DrawnStarts() const {
    std::vector<long> starts;
    for (const auto& p : substitute::ViewDrawing()) {
      // Dividing by kCmPerMil turns centimetres into mils, and the scale turns those into plotter
      // units. Rounding to the nearest integer lets the tests compare exact values in spite of
      // floating-point error.
      starts.push_back(std::lround(p.points[0].x / kCmPerMil * Transform().scaleX));
    }
    return starts;
  }
};

// The host's view shows the playback: each command drawn is a line of its
// colour between the pixels of its ends (pen-up travel dashed: its first
// dash of 4 pixels from its start), painted when the pump comes round.
TEST_F(Windows, PlaybackIsPaintedIntoTheView) {
  OpenOn(TenLines());
  SelectLine(0);
  RunToolbarCommand(kNcRunOutputFile);
  MSG msg{};
  while (ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ui::DispatchMessage(&msg);
  ASSERT_EQ(substitute::ViewDrawing().size(), 10u);
  std::vector<std::string> log = ui::PaintLog(View());
  const substitute::ViewPicture& picture = substitute::PaintedViewPicture();
  for (const substitute::ViewPolyline& p : substitute::ViewDrawing()) {
    POINT a = picture.PixelOf(p.points.front()), b = picture.PixelOf(p.points.back());
    if (p.thin != 0) {
      double length = std::hypot(b.x - a.x, b.y - a.y), t = std::min(4.0, length);
      b = POINT{a.x + static_cast<int>(std::lround((b.x - a.x) * t / length)),
                a.y + static_cast<int>(std::lround((b.y - a.y) * t / length))};
    }
    char line[80];
    std::snprintf(line, sizeof line, "line %d,%d,%d,%d #%02x%02x%02x", a.x, a.y, b.x, b.y, p.style & 0xFF,
                  (p.style >> 8) & 0xFF, (p.style >> 16) & 0xFF);
    EXPECT_NE(std::find(log.begin(), log.end(), line), log.end()) << line;
  }
}

TEST_F(Windows, PlaybackRunsToTheLastIndex) {
  OpenOn(TenLines());
  SelectLine(5);
  RunToolbarCommand(kNcRunOutputFile);
  EXPECT_EQ(DrawnStarts(), (std::vector<long>{500, 600, 700, 800, 900}));
  EXPECT_EQ(SelectedLine(), 9);
  substitute::ClearViewDrawing();
  SelectLine(3);
  RunToolbarCommand(kNcGoToLine);
  EXPECT_EQ(DrawnStarts(), (std::vector<long>{0, 100, 200, 300}));
  EXPECT_EQ(SelectedLine(), 3);
  // last_index is where playback ends. Go to Line lowers it to its target, and going to the
  // beginning puts it back to the last record, 9.
  EXPECT_EQ(OpenManager()->last_index, 3u);
  RunToolbarCommand(kNcGoToBeginning);
  EXPECT_EQ(SelectedLine(), 0);
  EXPECT_EQ(OpenManager()->last_index, 9u);
}

TEST_F(Windows, SteppingAndTheNextToolLift) {
  OpenOn(TenLines());
  SelectLine(-1);
  RunToolbarCommand(kNcRunLineByLine);
  EXPECT_EQ(SelectedLine(), 0);
  RunToolbarCommand(kNcRunLineByLine);
  EXPECT_EQ(SelectedLine(), 1);
  EXPECT_EQ(DrawnStarts(), (std::vector<long>{0, 100}));
  SelectLine(9);
  RunToolbarCommand(kNcRunLineByLine);  // past the last line: it stays selected
  EXPECT_EQ(SelectedLine(), 9);
  substitute::ClearViewDrawing();
  SelectLine(1);
  RunToolbarCommand(kNcNextToolUp);  // lines 3, 6 and 9 are moves
  EXPECT_EQ(SelectedLine(), 3);
  EXPECT_EQ(DrawnStarts(), (std::vector<long>{300}));
  SelectLine(9);
  RunToolbarCommand(kNcNextToolUp);  // none after the last: the last line, nothing drawn
  EXPECT_EQ(SelectedLine(), 9);
  EXPECT_EQ(DrawnStarts().size(), 1u);
}

TEST_F(Windows, StopEndsPlaybackAfterTheCurrentCommand) {
  OpenOn(TenLines());
  OpenManager()->stop = true;  // a stop left over from before
  RunToolbarCommand(kNcRunOutputFile);
  EXPECT_EQ(DrawnStarts().size(), 10u);  // playback clears it when it starts
  substitute::ClearViewDrawing();
  // The click has to be queued beforehand, because RunToolbarCommand does not return until
  // playback has ended.
  ui::script::Queue(ui::script::Action::Click(kNcStopSimulation).In("#186").After(2));
  SelectLine(9);
  RunToolbarCommand(kNcGoToLine);  // one command every 10 ms: the stop comes first
  EXPECT_LT(DrawnStarts().size(), 4u);  // of the ten up to line 9, one every 10 ms
  // The flag stays set after the stop; the next playback clears it when it starts.
  EXPECT_TRUE(OpenManager()->stop);
}

TEST_F(Windows, DeleteAsksFirst) {
  OpenOn(TenLines());
  struct {
    const char* answer;
    long lines;
  } cases[] = {{"No", 10}, {"Yes", 9}};
  for (const auto& c : cases) {
    // Selected again on each pass so that both answers concern the same line. The list box and the
    // store are counted separately because a deletion has to change both.
    SelectLine(4);
    ui::script::QueueAnswer(c.answer);
    RunToolbarCommand(kNcDeleteCommand);
    EXPECT_EQ(Lines(), c.lines) << c.answer;
    EXPECT_EQ(static_cast<long>(OpenManager()->store.Count()), c.lines) << c.answer;
  }
  EXPECT_EQ(SelectedLine(), 4);
  EXPECT_EQ(Line(4), "N50 G1 X600 Y0\n");  // renumbered
  NcCommandRecord r{};
  ASSERT_TRUE(ReadCommand(4, &r));
  EXPECT_EQ(r.StartX, 400);  // starts where the removed one started
}

// Draws one record at a time and checks which rule picks its colour and width: the tool's own
// colour, grey for a 3-D line at the surface, green for an arc with the pen up, magenta without a
// tool, and purple while editing.
TEST_F(Windows, DrawingColoursAndWidths) {
  NcCommandRecord tool = LineRecord(0, 0, 100, 0, 1);
  double diameter = 0.5;
  // The tool diameter is the first double in the tool block. The record called bare leaves its
  // block without one, and that is what makes it magenta.
  std::memcpy(tool.ToolBlock, &diameter, sizeof diameter);
  tool.Color = 0x00102030;
  NcCommandRecord deep = tool, shallow = tool, up = tool, up_arc = ArcRecordFrom(0, 0, 100, 100, 1.0), bare = LineRecord(0, 0, 1, 1, 1);
  deep.Kind = shallow.Kind = kNcLine3d;
  deep.PenState = shallow.PenState = 2;
  deep.EndZ = -400;
  shallow.EndZ = 0;
  up.PenState = 0;
  std::memcpy(up_arc.ToolBlock, &diameter, sizeof diameter);
  up_arc.PenState = 0;
  OpenOn({tool, deep, shallow, up, up_arc, bare});
  struct Case {
    const char* name;
    std::size_t line;
    bool editing;
    int colour, thin;
  } cases[] = {
      {"Cut", 0, false, 0x00102030, 0},          {"Deepest3d", 1, false, 0x00102030, 0},
      {"Surface3d", 2, false, 0x00DCDCDC, 0},    {"MoveIsThin", 3, false, 0x00102030, 1},
      {"UpArcIsGreen", 4, false, 0x0000FF00, 0}, {"NoToolIsMagenta", 5, false, 0x00FF00FF, 0},
      {"EditingIsPurple", 3, true, 0x00800080, 0},
  };
  // The depth is kept as a positive number: the deepest EndZ here is -400.
  EXPECT_EQ(NcState().deepest_depth, 400);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    substitute::ClearViewDrawing();
    NcState().editing = c.editing;
    NcCommandRecord r{};
    ASSERT_TRUE(ReadCommand(c.line, &r));
    DrawCommandInView(&r);
    ASSERT_EQ(substitute::ViewDrawing().size(), 1u);
    EXPECT_EQ(substitute::ViewDrawing()[0].style, c.colour);
    EXPECT_EQ(substitute::ViewDrawing()[0].thin, c.thin);
  }
  // NcState outlives this test, so the flag is put back.
  NcState().editing = false;
}

// Arcs are drawn as arcs, both ways round: every point of the view's
// polyline lies on the arc's circle, and it passes through the arc's
// middle (not the chord's).
TEST_F(Windows, ArcsAreDrawnAlongTheirCircle) {
  NcCommandRecord ccw = ArcRecordFrom(1000, 0, 0, 1000, M_PI / 2), cw = ArcRecordFrom(1000, 0, 0, 1000, -3 * M_PI / 2);
  ASSERT_TRUE(ArcGeometry(&ccw, kArcEndPointGiven));
  ASSERT_TRUE(ArcGeometry(&cw, kArcEndPointGiven));
  OpenOn({ccw, cw});
  for (std::size_t line : {0, 1}) {
    SCOPED_TRACE(line);
    substitute::ClearViewDrawing();
    NcCommandRecord r{};
    ASSERT_TRUE(ReadCommand(line, &r));
    DrawCommandInView(&r);
    ASSERT_EQ(substitute::ViewDrawing().size(), 1u);
    const std::vector<substitute::ViewPoint>& points = substitute::ViewDrawing()[0].points;
    ASSERT_GT(points.size(), 8u);
    NcDrawPoint centre = ToDrawing(r.CenterX, r.CenterY), start = ToDrawing(r.StartX, r.StartY);
    NcDrawPoint middle = ToDrawing(r.MidX, r.MidY);
    double radius = std::hypot(start.x - centre.x, start.y - centre.y);
    for (const substitute::ViewPoint& p : points) EXPECT_NEAR(std::hypot(p.x - centre.x, p.y - centre.y), radius, 1e-6);
    // The polyline passes the arc's middle within the drawing's tolerance
    // (a chord's middle would miss it by far more).
    double nearest = 1e9;
    for (std::size_t i = 1; i < points.size(); ++i) {
      double dx = points[i].x - points[i - 1].x, dy = points[i].y - points[i - 1].y;
      double along = std::clamp(((middle.x - points[i - 1].x) * dx + (middle.y - points[i - 1].y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      nearest = std::min(nearest, std::hypot(points[i - 1].x + along * dx - middle.x, points[i - 1].y + along * dy - middle.y));
    }
    EXPECT_LT(nearest, radius * 0.01);
  }
}

std::string g_sent;
// Port routine that collects what is sent. A block begins with its length in two bytes, low byte
// first, and the text follows: "N10 G0 X100 Y0\n" comes with the bytes 15 and 0.
extern "C" void Capture(const void* block, intptr_t) {
  const unsigned char* b = static_cast<const unsigned char*>(block);
  g_sent.append(reinterpret_cast<const char*>(b + 2), static_cast<std::size_t>(b[0] | (b[1] << 8)));
}

TEST_F(Windows, SendFromALineReplaysTheCommandsThatDoNotMove) {
  std::vector<NcCommandRecord> records = {PlainRecord("G90\n", "N10 "), LineRecord(0, 0, 50, 50, 0, "N20 "),
                                          PlainRecord("M3\n", "N30 ")};
  for (const NcCommandRecord& r : TenLines()) records.push_back(r);
  OpenOn(records);
  struct Case {
    long start;
    const char* begins;
  } cases[] = {{-1, "N10 G90\nN20 G0 X50 Y50\nN30 M3\nN40 G0 X100 Y0\n"},
               {0, "N10 G90\nN20 G0 X50 Y50\nN30 M3\nN40 G0 X100 Y0\n"},
               {5, "G90\nM3\nG0 X200 Y0\nN60 G1 X300 Y0\n"}};
  for (const Case& c : cases) {
    g_sent.clear();
    TsSetPort(Capture, 0);
    EXPECT_EQ(SendCommandsToMachine(c.start), 0) << c.start;
    EXPECT_EQ(g_sent.substr(0, std::strlen(c.begins)), c.begins) << c.start;
    const std::string last = "N130 G0 X1000 Y0\n";
    ASSERT_GE(g_sent.size(), last.size());
    EXPECT_EQ(g_sent.substr(g_sent.size() - last.size()), last) << c.start;
  }
}

TEST_F(Windows, SaveAsAppendsTheExtensionOnlyToANameWithoutADot) {
  OpenOn(TenLines());
  // Much longer than the ten lines written over it, so any old content left at the end would show
  // in the comparison with the list.
  WriteWholeFile(base_.dir() + "/job.tap", std::string(5000, 'x'));  // replaced whole
  struct Case {
    std::string typed, written;
  } cases[] = {{base_.dir() + "/job", base_.dir() + "/job.nc"}, {base_.dir() + "/job.tap", base_.dir() + "/job.tap"}};
  for (const Case& c : cases) {
    // Both actions are queued before the save, which opens the Save As dialog and waits for it.
    ui::script::Queue(ui::script::Action::Type(ui::kSaveAsFileNameId, c.typed).In(ui::kSaveAsTemplate));
    ui::script::Queue(ui::script::Action::Click(IDOK).In(ui::kSaveAsTemplate));
    EXPECT_TRUE(SaveCommandsToFile(-1)) << c.typed;
    EXPECT_EQ(ReadWholeFile(c.written).substr(0, 15), "N10 G0 X100 Y0\n") << c.typed;
    std::string shown;
    for (long i = 0; i < Lines(); ++i) shown += Line(i);
    EXPECT_EQ(ReadWholeFile(c.written), shown) << c.typed;  // exactly the list's lines
  }
  for (const auto& entry : std::filesystem::directory_iterator(base_.dir())) {
    // rfind from position 0 gives 0 only when the name begins with the prefix.
    EXPECT_NE(entry.path().filename().string().rfind(".tesout-", 0), 0u) << entry.path();  // no temporary left
  }
  // A folder that does not exist: the Writing Error box, nothing written.
  ui::script::Queue(ui::script::Action::Type(ui::kSaveAsFileNameId, base_.dir() + "/none/job.nc").In(ui::kSaveAsTemplate));
  ui::script::Queue(ui::script::Action::Click(IDOK).In(ui::kSaveAsTemplate));
  // Cleared so that the count below covers this failed save alone.
  ui::script::ClearLog();
  EXPECT_FALSE(SaveCommandsToFile(-1));
  ASSERT_EQ(ui::script::BoxLog().size(), 1u);
  EXPECT_NE(ui::script::BoxLog()[0].find("Writing Error"), std::string::npos);
}

int g_abort_after = 0;
// Keeps the block first and then counts down, so the block during which the abort is raised is
// still part of g_sent. Starting from 3, that is the third one. The abort is raised only at
// exactly zero, so it happens once per count.
extern "C" void CaptureAndAbort(const void* block, intptr_t value) {
  Capture(block, value);
  if (--g_abort_after == 0) SetAbort(1);
}

TEST_F(Windows, AnAbortedSendStopsAfterTheCurrentCommand) {
  OpenOn(TenLines());
  g_sent.clear();
  g_abort_after = 3;
  TsSetPort(CaptureAndAbort, 0);
  EXPECT_NE(SendCommandsToMachine(-1), 0);
  // Three commands of 15 characters each make the 45.
  EXPECT_EQ(g_sent.substr(0, 45), "N10 G0 X100 Y0\nN20 G1 X200 Y0\nN30 G1 X300 Y0\n");
  EXPECT_EQ(g_sent.find("N40"), std::string::npos);
  // The abort flag is not part of the fixture, so it is cleared here for the sends of later tests.
  SetAbort(0);
}

TEST_F(Windows, ClosingTheOutputControlWindowClosesTheManagerUnlessEditing) {
  OpenOn(TenLines());
  // Kept in a local because the manager's state cannot be relied on for the handle once the
  // manager has closed.
  HWND control = NcState().control_window;
  OpenManager()->idle = false;  // a command is being edited
  ui::PostMessage(control, WM_CLOSE, 0, 0);
  MSG msg{};
  while (ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ui::DispatchMessage(&msg);
  // Must stop the test on failure, since the next step writes through this pointer.
  ASSERT_NE(OpenManager(), nullptr);
  EXPECT_TRUE(ui::IsWindow(control));
  OpenManager()->idle = true;
  ui::PostMessage(control, WM_CLOSE, 0, 0);
  while (ui::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ui::DispatchMessage(&msg);
  EXPECT_EQ(OpenManager(), nullptr);
  EXPECT_EQ(IsOutputManagerActive(), 0);
  EXPECT_FALSE(ui::IsWindow(control));
}

}  // namespace

namespace {

// A cut that brings out the other kinds of record. Arc ends and centres are relative to the pen:
// the first arc goes from (1000,0) to (0,1000) about (0,0), the second from there to (1000,2000)
// about (0,2000). The 3-D move then adds (500,500) and ends at (1500,2500) with Z 300.
int ShapesCut(HWND, HINSTANCE, int, int) {
  if (!StartTestJob()) return 0;
  DEV_MovePlotterlong(1000, 0, 0, 0);
  ArcRecord ccw{};
  ccw.EndX = -1000;
  ccw.EndY = 1000;
  ccw.CenterX = -1000;
  ccw.Sweep = M_PI / 2;
  DEV_SendArc(&ccw, 0);
  ArcRecord cw = ccw;
  cw.EndX = 1000;
  cw.EndY = 1000;
  cw.CenterX = 0;
  cw.CenterY = 1000;
  cw.Sweep = -M_PI / 2;
  DEV_SendArc(&cw, 0);
  // Only the diameter, at the start of the block, and the tool id are filled in; the rest stays
  // zero.
  unsigned char tool[kToolBlockBytes] = {};
  double diameter = 0.25;
  std::memcpy(tool, &diameter, sizeof diameter);
  int32_t id = 7;
  std::memcpy(tool + kToolIdOffset, &id, sizeof id);
  DEV_ChangeTool(tool, nullptr, nullptr);
  SendCommand("T7");
  DEV_Set3dMode(1);
  DEV_Move3d(500, 500, 300, 0);
  DEV_Set3dMode(0);
  SendCommand("~M5");
  DEV_EndJob(0);
  EndPrinter(nullptr);
  return 1;
}

// Compares each record's kind, pen state and list line with a table. The G1 at N40 goes nowhere:
// it puts the pen down where the move ended, before the first arc. N70 and N90 likewise lift and
// lower it in place around the tool change.
TEST(ManagerRecording, ArcsToolChangesThreeDimensionalLinesAndUnnumberedCommands) {
  NcBase base;
  std::string device = ReadWholeFile(base.dir() + "/device0.ini");
  // The added text must be in the device file before NCManager records. ToolInit gives the M3 at
  // N20. Neither G17 nor G18 is among the expected lines, so switching the 3-D mode leaves no
  // record of its own.
  device += "Mode3d=G17\nMode2d=G18\n[Tool1]\nToolInit=M3\n";
  WriteWholeFile(base.dir() + "/device0.ini", device);
  TesHostServices t = substitute::InstalledTable();
  t.cut = ShapesCut;
  substitute::InstallTable(t);
  ASSERT_EQ(NCManager(substitute::ViewWindow(), nullptr, nullptr, nullptr, 0), 1);
  std::vector<NcCommandRecord> records = base.ReadRecords();
  const struct {
    int32_t kind, pen;
    const char* line;
  } expected[] = {
      {kNcPlain, 0, "N10 G90\n"},
      {kNcPlain, 0, "N20 M3\n"},
      {kNcLine, 0, "N30 G0 X1000 Y0\n"},
      {kNcLine, 1, "N40 G1 X1000 Y0\n"},
      {kNcArcCW, 1, "N50 G2 X0 Y1000 I0 J0\n"},
      {kNcArcCCW, 1, "N60 G3 X1000 Y2000 I0 J2000\n"},
      {kNcLine, 0, "N70 G0 X1000 Y2000\n"},
      {kNcToolChange, 0, "N80 T7\n"},
      {kNcLine, 1, "N90 G1 X1000 Y2000\n"},
      {kNcLine3d, 2, "N100 G1 X1500 Y2500 Z300\n"},
      {kNcPlain, 2, "M5\n"},  // a "~" command has no line number
      {kNcPlain, 2, "N110 M30\n"},
  };
  ASSERT_EQ(records.size(), std::size(expected));
  for (std::size_t i = 0; i < records.size(); ++i) {
    char line[256] = "";
    ui::SendMessage(CommandListBox(), LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
    EXPECT_EQ(records[i].Kind, expected[i].kind) << i;
    EXPECT_EQ(records[i].PenState, expected[i].pen) << i;
    EXPECT_STREQ(line, expected[i].line) << i;
  }
  // The recorded sweep has the opposite sign to the one sent: the arc sent with +pi/2 is stored
  // negative and listed as G2, the one sent with -pi/2 positive and listed as G3.
  EXPECT_LT(records[4].Sweep, 0);  // ArcCW
  EXPECT_GT(records[5].Sweep, 0);
  EXPECT_EQ(records[5].StartY, 1000);  // arcs chain from the pen position
  for (std::size_t i : {7u, 8u, 11u}) {  // the tool block carries over into the following records
    double diameter = 0;
    std::memcpy(&diameter, records[i].ToolBlock, sizeof diameter);
    EXPECT_EQ(diameter, 0.25) << i;
  }
  EXPECT_EQ(records[9].EndZ, 300);
  // The unnumbered command does not use up a number either: the line before it is N100 and the one
  // after it N110.
  EXPECT_STREQ(records[10].Label, "");
  EXPECT_EQ(records[10].EndX, 1500);  // fields carry over from the 3-D line
  // The 3-D line ends at a positive Z here, and the depth is again its absolute value.
  EXPECT_EQ(NcState().deepest_depth, 300);
  CheckNCManager();
}

}  // namespace

namespace {

// The Send Editor of a device whose port is the output file: File is set
// and neither choice can be changed; OK saves through Save As from the
// selected line when Send From Line is on.
TEST_F(Windows, SendEditorSavesFromTheSelectedLine) {
  OpenOn(TenLines());
  using ui::script::Action;
  // Both start at the value that fails the checks below, so the test also fails if the queued look
  // at the dialog never runs.
  bool file_checked = false, machine_enabled = true;
  ui::script::Queue(Action::Call([&] {
                      HWND d = ui::ActiveModalDialog();
                      file_checked = ui::IsDlgButtonChecked(d, resources::kNcSendFile) == BST_CHECKED;
                      machine_enabled = ui::IsWindowEnabled(ui::GetDlgItem(d, resources::kNcSendMachine));
                    }).In("#202"));
  // These clicks and the typing are carried out in order while RunToolbarCommand is inside the two
  // dialogs, so the whole sequence has to be queued before it is called.
  ui::script::Queue(Action::Click(resources::kNcSendFromLine).In("#202"));
  ui::script::Queue(Action::Click(IDOK).In("#202"));
  ui::script::Queue(Action::Type(ui::kSaveAsFileNameId, base_.dir() + "/from5").In(ui::kSaveAsTemplate));
  ui::script::Queue(Action::Click(IDOK).In(ui::kSaveAsTemplate));
  SelectLine(5);
  RunToolbarCommand(kNcSaveOrOutput);
  EXPECT_TRUE(file_checked);
  EXPECT_FALSE(machine_enabled);
  // The preamble ends at the first cut (line 1): its move goes to line 5's start.
  EXPECT_EQ(ReadWholeFile(base_.dir() + "/from5.nc").substr(0, 26), "G0 X500 Y0\nN60 G1 X600 Y0\n");

  // Send From Line without a selection: OK does nothing, the dialog stays.
  SelectLine(-1);
  ui::script::Queue(Action::Click(resources::kNcSendFromLine).In("#202"));
  ui::script::Queue(Action::Click(IDOK).In("#202"));
  bool still_open = false;
  // Runs after the OK click. Had OK closed the dialog, this would not find it and still_open would
  // stay false. The Cancel queued next is what ends the dialog and lets the command return.
  ui::script::Queue(Action::Call([&] { still_open = ui::DialogTemplateName(ui::ActiveModalDialog()) == "#202"; }).In("#202"));
  ui::script::Queue(Action::Click(IDCANCEL).In("#202"));
  RunToolbarCommand(kNcSaveOrOutput);
  EXPECT_TRUE(still_open);
  // An action left in the queue would mean that a dialog expected above did not appear, and it
  // could act on a later test's dialog.
  EXPECT_EQ(ui::script::PendingActions(), 0u);
}

}  // namespace
