// Editing the recorded commands: the arc geometry in both forms, the kind
// of a new arc, Add Command, Line to and Edit Arc driven by the scripted
// user (the record written, the list kept equal to the file, the next
// command reconnected), the values refused in the dialogs, and insertion
// that a SIGKILL or a full disk leaves as the old or the new store.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "generic/generic_config.h"
#include "host/substitute/substitute_host.h"
#include "host/substitute/view_drawing.h"
#include "ncmanager/arc_geometry.h"
#include "ncmanager/command_editing.h"
#include "ncmanager/draw_command.h"
#include "ncmanager/manager_state.h"
#include "ncmanager/manager_windows.h"
#include "ncmanager/nc_manager.h"
#include "ncmanager/store_operations.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/window.h"
#include "resources/nc_edit_dialogs.h"
#include "support/nc_base.h"

namespace {

using ui::script::Action;
using namespace resources;

constexpr double kQuarter = M_PI / 2;

// ---- The arc geometry and the kind of a new arc.

TEST(ArcGeometryForms, TheQuarterCircleBothWays) {
  // The start is (1, 0) and the end (0, 1), the other coordinates being zero from the
  // initialisation. A quarter turn counter-clockwise puts the centre at the origin and the middle
  // at cos 45 = sin 45 = 0.7071.
  NcCommandRecord end_given{};
  end_given.StartX = 1;
  end_given.EndY = 1;
  end_given.Sweep = kQuarter;
  ASSERT_TRUE(ArcGeometry(&end_given, kArcEndPointGiven));
  NcCommandRecord centre_given{};
  // The same circle given the other way: the zeroed CenterX and CenterY are the input here, and
  // the end point is what has to be worked out.
  centre_given.StartX = 1;
  centre_given.Sweep = kQuarter;
  ASSERT_TRUE(ArcGeometry(&centre_given, kArcCentreGiven));
  for (const NcCommandRecord* r : {&end_given, &centre_given}) {
    EXPECT_NEAR(r->CenterX, 0, 1e-12);
    EXPECT_NEAR(r->CenterY, 0, 1e-12);
    EXPECT_NEAR(r->EndX, 0, 1e-12);
    EXPECT_NEAR(r->EndY, 1, 1e-12);
    EXPECT_NEAR(r->MidX, 0.7071, 1e-4);
    EXPECT_NEAR(r->MidY, 0.7071, 1e-4);
    EXPECT_NEAR(r->Radius, 1, 1e-12);
  }
}

TEST(ArcGeometryForms, ASweepThatIsNoArcIsRefused) {
  // No turn at all, whole turns in both directions, a sweep too small to count as an arc, and a
  // value that is not a number.
  const double sweeps[] = {0, 2 * M_PI, -2 * M_PI, 4 * M_PI, 1e-12, std::numeric_limits<double>::quiet_NaN()};
  for (double sweep : sweeps) {
    for (int form : {kArcEndPointGiven, kArcCentreGiven}) {
      NcCommandRecord r{};
      r.StartX = 1;
      r.EndY = 1;
      r.Sweep = sweep;
      // The bytes are compared because a NaN sweep is unequal to itself under ==. A refusal must
      // leave the record exactly as it was passed in.
      NcCommandRecord before = r;
      EXPECT_FALSE(ArcGeometry(&r, form)) << sweep << " form " << form;
      EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0) << sweep;
    }
  }
}

// The sign of the sweep picks between the counter-clockwise and clockwise templates. With neither
// present, ArcAbs picks the absolute or the relative centre form. In "None" the sweep is positive
// but there is just a clockwise template, and ArcAbs=0 asks for the relative form, which is empty
// too, so no kind is left.
TEST(ChooseArcKindOf, TheDevicesTemplates) {
  struct Case {
    const char* name;
    const char* setup;   // [Setup] lines
    bool ccw, cw, abs_arc, rel_arc;
    double sweep;
    int kind;
  } cases[] = {
      {"CounterClockwise", "", true, true, false, false, 1, kNcArcCCW},
      {"Clockwise", "", true, true, false, false, -1, kNcArcCW},
      {"AbsoluteCentre", "", false, false, true, true, 1, kNcAbsArc},
      {"RelativeCentre", "ArcAbs=0\n", false, false, true, true, -1, kNcRelArc},
      {"None", "ArcAbs=0\n", false, true, true, false, 1, kNcNoArc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NcBase base(c.setup);
    // The templates are changed in the live configuration after NcBase has set it up. An empty
    // text stands for a device without that command.
    GenericConfig& g = *Generic();
    std::strcpy(TemplateText(g, TemplateId::ArcCCW), c.ccw ? "G3 X%.0lf Y%.0lf I%.0lf J%.0lf" : "");
    std::strcpy(TemplateText(g, TemplateId::ArcCW), c.cw ? "G2 X%.0lf Y%.0lf I%.0lf J%.0lf" : "");
    std::strcpy(TemplateText(g, TemplateId::AbsArc), c.abs_arc ? "A%.0lf,%.0lf,%.0lf" : "");
    std::strcpy(TemplateText(g, TemplateId::RelArc), c.rel_arc ? "R%.0lf,%.0lf,%.0lf" : "");
    EXPECT_EQ(ChooseArcKind(c.sweep), c.kind);
  }
}

// ---- The dialogs on an open manager with its windows.

std::vector<NcCommandRecord> Job() {
  // The tests refer to these records by index: 0 is text, 1 a pen-up line, 2 a pen-down line, 3
  // the arc, 4 text without a line number, 5 the last line. Each move starts where the move before
  // it ends, and tests that change one end point count on that chain.
  return {PlainRecord("G90\n", "N10 "),
          LineRecord(0, 0, 100, 0, 0, "N20 "),
          LineRecord(100, 0, 100, 200, 1, "N30 "),
          ArcRecordFrom(100, 200, 0, 300, 1.0, "N40 "),
          PlainRecord("M5\n"),
          LineRecord(0, 300, 50, 50, 1, "N50 ")};
}

// Holds the recording and the helpers that compare the list box with the file. OpenOn must come
// before any call that edits, and a test that opens more than once closes the manager between the
// rounds.
class Editing : public ::testing::Test {
 protected:
  explicit Editing(const std::string& setup = "") : base_(setup) {}
  void OpenOn(const std::vector<NcCommandRecord>& records) {
    // The records go to disk first because the manager is opened on that file. The log is cleared
    // last, so later checks see the messages of the edit and not those of opening.
    base_.WriteRecords(records);
    std::string error;
    ASSERT_TRUE(OpenManagerOnRecording(&error)) << error;
    CreateManagerWindows(substitute::ViewWindow());
    ui::script::ClearLog();
  }
  // Reads the lines from the list box itself, so a comparison with FileLines shows whether the
  // window was updated along with the store.
  std::vector<std::string> ListLines() const {
    std::vector<std::string> lines;
    HWND list = CommandListBox();
    long n = static_cast<long>(ui::SendMessage(list, LB_GETCOUNT, 0, 0));
    for (long i = 0; i < n; ++i) lines.push_back(ui::ListItemText(list, static_cast<int>(i)));
    return lines;
  }
  // The lines the file gives, numbered as the list numbers them.
  std::vector<std::string> FileLines() const {
    std::vector<std::string> lines;
    int n = 1;
    for (const NcCommandRecord& r : base_.ReadRecords()) {
      bool numbered = false;
      lines.push_back(ListLineText(r, n, &numbered));
      // The counter moves on just for lines that carry a number. In Job the "M5" line has none, so
      // the line after it takes the next number without a gap.
      if (numbered) ++n;
    }
    return lines;
  }
  // A call inside the dialog (the user looks at it).
  static void Look(std::function<void(HWND)> look) {
    // The callback is copied but runs inside the later modal call, so variables it captures by
    // reference must still be alive then. It is not tied to a template and looks at whichever
    // modal dialog is active.
    ui::script::Queue(Action::Call([look] { look(ui::ActiveModalDialog()); }));
  }
  static bool BoxSaid(const char* text) {
    // Searches all messages since the last ClearLog for a part of the text, so cases that share a
    // test clear the log first.
    for (const std::string& line : ui::script::BoxLog()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  NcBase base_;
};

TEST_F(Editing, AddCommandShowsTheFieldsOfTheChosenType) {
  OpenOn(Job());
  const int kAll[] = {kNcAddText, kNcAddX, kNcAddXLabel, kNcAddY, kNcAddYLabel, kNcAddZ, kNcAddZLabel,
                      kNcAddAngle, kNcAddAngleLabel, kNcAddDegreeLabel, kNcAddPenDown};
  // Returns the ids in the order of kAll. The expected lists below have to keep that order, since
  // whole vectors are compared.
  auto visible = [&](HWND d) {
    std::vector<int> shown;
    for (int id : kAll) {
      if (ui::IsWindowVisible(ui::GetDlgItem(d, id))) shown.push_back(id);
    }
    return shown;
  };
  std::vector<int> at_first;
  std::vector<std::string> types;
  int selected = 0;
  bool pen_down = false;
  // This look comes before a type is chosen: all the listed fields are hidden and nothing is
  // selected, yet the pen box is already ticked.
  Look([&](HWND d) {
    at_first = visible(d);
    for (int i = 0; i < 4; ++i) types.push_back(ui::ListItemText(ui::GetDlgItem(d, kNcAddType), i));
    selected = static_cast<int>(ui::SendDlgItemMessage(d, kNcAddType, CB_GETCURSEL, 0, 0));
    pen_down = ui::IsDlgButtonChecked(d, kNcAddPenDown) == BST_CHECKED;
  });
  const std::vector<int> shown_for[] = {
      {kNcAddText},
      {kNcAddX, kNcAddXLabel, kNcAddY, kNcAddYLabel, kNcAddZ, kNcAddZLabel, kNcAddPenDown},
      {kNcAddX, kNcAddXLabel, kNcAddY, kNcAddYLabel, kNcAddAngle, kNcAddAngleLabel, kNcAddDegreeLabel},
      {kNcAddX, kNcAddXLabel, kNcAddY, kNcAddYLabel, kNcAddZ, kNcAddZLabel},
  };
  std::vector<int> seen[4];
  for (int type : {3, 0, 2, 1}) {  // each choice hides what the one before showed
    // "#200" is the template of the dialog that InsertCommand opens; the one EditCommand opens is
    // "#198".
    ui::script::Queue(Action::Select(kNcAddType, type).In("#200"));
    // The type is captured by value because the loop variable is gone by the time the dialog runs,
    // whereas seen outlives the call and is filled by reference.
    Look([&seen, type, visible](HWND d) { seen[type] = visible(d); });
  }
  std::string limited;
  ui::script::Queue(Action::Select(kNcAddType, 0).In("#200"));
  // The field itself cuts the 200 typed characters to 150. That is still more than the 80 that OK
  // accepts, so the length is checked a second time there.
  ui::script::Queue(Action::Type(kNcAddText, std::string(200, 'G')).In("#200"));
  Look([&](HWND d) { limited = ui::DlgItemText(d, kNcAddText); });
  ui::script::Queue(Action::Click(IDCANCEL).In("#200"));
  // The whole script runs inside this call, so the values gathered by the looks can be checked
  // from here on and not before.
  EXPECT_EQ(InsertCommand(0), EditOutcome::kUnchanged);
  EXPECT_TRUE(at_first.empty());
  EXPECT_EQ(types, (std::vector<std::string>{"User Defined", "Line To Position", "Arc  To Position",
                                             "3D Line  To Position"}));
  EXPECT_EQ(selected, -1);
  EXPECT_TRUE(pen_down);
  for (int type = 0; type < 4; ++type) EXPECT_EQ(seen[type], shown_for[type]) << type;
  EXPECT_EQ(limited.size(), 150u);
}

struct InsertCase {
  const char* name;
  // Index the new record takes. The record that was there moves to w + 1.
  std::size_t w;
  int type;
  std::vector<std::pair<int, std::string>> typed;  // field, text
  bool pen_up;
  int32_t kind;
  // 0 for pen up and 1 for pen down; a 3-D line drawn with the pen down has 2.
  int32_t pen;
  // Checked for moves and arcs; a plain text has no end point and leaves these at zero.
  double end_x, end_y, end_z;
  const char* line;       // list line w
  const char* next_line;  // list line w + 1, renumbered
};

TEST_F(Editing, InsertingEachTypeOfCommand) {
  // In "Arc" the new arc runs from (100, 200) to (200, 300) through 90 degrees, which puts its
  // centre at (100, 300) with radius 100. The old arc after it now runs from (200, 300) to (0,
  // 300) with its sweep of 1 radian kept: half the chord is 100, the centre lies 100 / tan 0.5 =
  // 183 below it, and so J becomes 117.
  const InsertCase cases[] = {
      {"Line", 2, 1, {{kNcAddX, "500"}, {kNcAddY, "600"}}, false, kNcLine, 1, 500, 600, 0, "N30 G1 X500 Y600\n",
       "N40 G1 X100 Y200\n"},
      {"PenUpLine", 0, 1, {{kNcAddX, "-20"}, {kNcAddY, "30"}}, true, kNcLine, 0, -20, 30, 0, "N10 G0 X-20 Y30\n",
       "N20 G90\n"},
      {"Line3d", 2, 3, {{kNcAddX, "500"}, {kNcAddY, "600"}, {kNcAddZ, "-7"}}, false, kNcLine3d, 2, 500, 600, -7,
       "N30 G1 X500 Y600 Z-7\n", "N40 G1 X100 Y200\n"},
      {"Arc", 3, 2, {{kNcAddX, "200"}, {kNcAddY, "300"}, {kNcAddAngle, "90"}}, false, kNcArcCCW, 1, 200, 300, 0,
       "N40 G3 X200 Y300 I100 J300\n", "N50 G3 X0 Y300 I100 J117\n"},
      {"Text", 2, 0, {{kNcAddText, "M7"}}, false, kNcPlain, 1, 0, 0, 0, "N30 M7\n", "N40 G1 X100 Y200\n"},
  };
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<NcCommandRecord> job = Job();
    OpenOn(job);
    ui::script::Queue(Action::Select(kNcAddType, c.type).In("#200"));
    for (const auto& [field, text] : c.typed) ui::script::Queue(Action::Type(field, text).In("#200"));
    // The box starts out ticked, so one click means pen up.
    if (c.pen_up) ui::script::Queue(Action::Click(kNcAddPenDown).In("#200"));
    ui::script::Queue(Action::Click(IDOK).In("#200"));
    ASSERT_EQ(InsertCommand(c.w), EditOutcome::kChanged);
    // Nothing left in the queue shows that the dialog took all the actions and closed on OK, not
    // for want of input.
    EXPECT_EQ(ui::script::PendingActions(), 0u);

    std::vector<NcCommandRecord> after = base_.ReadRecords();
    ASSERT_EQ(after.size(), job.size() + 1);
    const NcCommandRecord& r = after[c.w];
    EXPECT_EQ(r.Kind, c.kind);
    EXPECT_EQ(r.PenState, c.pen);
    // Nothing precedes index 0, so there the new command starts where the old first record
    // started. For other indexes the store is asked; the records before w are unchanged by the
    // insertion.
    NcPoint before = c.w == 0 ? NcPoint{job[0].StartX, job[0].StartY, 0} : PositionBefore(c.w);
    if (c.kind != kNcPlain) {
      EXPECT_EQ(r.StartX, before.x);
      EXPECT_EQ(r.StartY, before.y);
      EXPECT_EQ(r.EndX, c.end_x);
      EXPECT_EQ(r.EndY, c.end_y);
      EXPECT_EQ(r.EndZ, c.end_z);
    }
    std::vector<std::string> lines = ListLines();
    EXPECT_EQ(lines, FileLines());
    EXPECT_EQ(lines[c.w], c.line);
    EXPECT_EQ(lines[c.w + 1], c.next_line);
    EXPECT_EQ(SelectedLine(), static_cast<long>(c.w));
    // 360 is the size of one record in bytes. Records ahead of the insertion must not change in
    // any byte.
    for (std::size_t i = 0; i < c.w; ++i) EXPECT_EQ(std::memcmp(&after[i], &job[i], 360), 0) << i;
    // The command that followed starts where the new one ends (a plain
    // text moves nothing).
    std::size_t next = c.w + 1;
    while (after[next].Kind == kNcPlain) ++next;
    // Behind the insertion, index i in the new store was i - 1 in the old one. In "PenUpLine"
    // index 1 is now the text "G90", so next becomes 2, the old record 1, and its start moves from
    // (0, 0) to (-20, 30). The search ends because Job finishes with a line.
    const NcCommandRecord& old_next = job[next - 1];
    EXPECT_EQ(after[next].StartX, c.kind == kNcPlain ? old_next.StartX : c.end_x);
    EXPECT_EQ(after[next].StartY, c.kind == kNcPlain ? old_next.StartY : c.end_y);
    // Just the "Arc" case gets here. Moving the start of an arc forces a new centre, so start, end
    // and middle must again be equally far from it.
    if (after[next].Kind == kNcArcCCW) {
      const NcCommandRecord& a = after[next];
      double to_start = std::hypot(a.StartX - a.CenterX, a.StartY - a.CenterY);
      EXPECT_NEAR(to_start, std::hypot(a.EndX - a.CenterX, a.EndY - a.CenterY), 1e-9);
      EXPECT_NEAR(a.Radius, to_start, 1e-9);
      EXPECT_NEAR(std::hypot(a.MidX - a.CenterX, a.MidY - a.CenterY), to_start, 1e-9);
    }
    // Reconnecting stops at one command: its end point has not moved, so the records behind it
    // shift by one place with their bytes unchanged.
    for (std::size_t i = next + 1; i < after.size(); ++i) {
      EXPECT_EQ(std::memcmp(&after[i], &job[i - 1], 360), 0) << i;
    }
    // The next case writes a new recording to the same file and opens it again.
    CloseManager(false);
  }
}

TEST_F(Editing, CancelOrNoTypeInsertsNothing) {
  OpenOn(Job());
  // The whole file is compared, so a rewrite that altered any byte would show even if the records
  // still read the same.
  const std::string before = ReadWholeFile(base_.SimFile());
  ui::script::Queue(Action::Select(kNcAddType, 1).In("#200"));
  ui::script::Queue(Action::Type(kNcAddX, "5").In("#200"));
  ui::script::Queue(Action::Click(IDCANCEL).In("#200"));
  EXPECT_EQ(InsertCommand(2), EditOutcome::kUnchanged);
  // No type has been chosen this time, so OK has nothing to build a record from.
  ui::script::Queue(Action::Click(IDOK).In("#200"));
  EXPECT_EQ(InsertCommand(2), EditOutcome::kUnchanged);
  EXPECT_EQ(ReadWholeFile(base_.SimFile()), before);
  EXPECT_EQ(ListLines(), FileLines());
}

// What the user typed, what the dialog then said; the dialog stays open
// and Cancel ends it with nothing written.
struct RefusedCase {
  const char* name;
  int type;
  int field;
  std::string typed;
  const char* notice;
  const char* field_after;  // the field's text after the notice (null: as typed)
};

TEST_F(Editing, AddCommandRefusesWhatCannotBeWritten) {
  // 1e400 does not fit in a double and is refused as no number. 3e9 is a number but too large for
  // 32 bits, so the field is set to the limit instead. The limits are symmetric: the lower one is
  // -2147482647, not -2147482648.
  const RefusedCase cases[] = {
      {"NotANumber", 1, kNcAddX, "12a", "Please enter a number.", nullptr},
      {"NaN", 1, kNcAddY, "nan", "Please enter a number.", nullptr},
      {"Overflow", 3, kNcAddZ, "1e400", "Please enter a number.", nullptr},
      {"BeyondThe32BitUnits", 1, kNcAddX, "3e9", "Resetting value to range limit.", "2147482647"},
      {"BelowThe32BitUnits", 1, kNcAddY, "-3e9", "Resetting value to range limit.", "-2147482647"},
      {"AngleZero", 2, kNcAddAngle, "0", "Not an arc", nullptr},
      {"WholeTurn", 2, kNcAddAngle, "-360", "Not an arc", nullptr},
      {"TextTooLong", 0, kNcAddText, std::string(81, 'M'), "too long", nullptr},
  };
  OpenOn(Job());
  const std::string before = ReadWholeFile(base_.SimFile());
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    ui::script::ClearLog();
    ui::script::Queue(Action::Select(kNcAddType, c.type).In("#200"));
    // Gives the arc an end point away from its start at (0, 0), so that the angle is what the
    // dialog objects to.
    if (c.type == 2) ui::script::Queue(Action::Type(kNcAddX, "50").In("#200"));
    ui::script::Queue(Action::Type(c.field, c.typed).In("#200"));
    ui::script::Queue(Action::Click(IDOK).In("#200"));
    std::string shown;
    // Reading the field after OK works because a refusal keeps the dialog open, and it shows
    // whether the typed text was kept or replaced.
    Look([&](HWND d) { shown = ui::DlgItemText(d, c.field); });
    ui::script::Queue(Action::Click(IDCANCEL).In("#200"));
    EXPECT_EQ(InsertCommand(1), EditOutcome::kUnchanged);
    EXPECT_TRUE(BoxSaid(c.notice));
    EXPECT_EQ(shown, c.field_after != nullptr ? std::string(c.field_after) : c.typed);
  }
  // A device without a 3-D move command has nothing to send for a 3-D line.
  TemplateText(*Generic(), TemplateId::Move3d)[0] = '\0';
  ui::script::ClearLog();
  ui::script::Queue(Action::Select(kNcAddType, 3).In("#200"));
  ui::script::Queue(Action::Click(IDOK).In("#200"));
  EXPECT_EQ(InsertCommand(1), EditOutcome::kUnchanged);
  EXPECT_TRUE(BoxSaid("The device has no command for this kind of line."));
  EXPECT_EQ(ReadWholeFile(base_.SimFile()), before);
  // The longest text that fits with its line end is taken whole.
  ui::script::Queue(Action::Select(kNcAddType, 0).In("#200"));
  ui::script::Queue(Action::Type(kNcAddText, std::string(80, 'M')).In("#200"));
  ui::script::Queue(Action::Click(IDOK).In("#200"));
  ASSERT_EQ(InsertCommand(1), EditOutcome::kChanged);
  NcCommandRecord r{};
  ASSERT_TRUE(ReadCommand(1, &r));
  // With 80 characters typed the record holds 81, the line end being added by the insertion. One
  // more typed character is the "TextTooLong" case above.
  EXPECT_EQ(std::string(r.Text), std::string(80, 'M') + "\n");
}

// Runs the edit dialog of record a: the values it shows, then typed ones.
struct Shown {
  // third is the angle in degrees for an arc; the lines edited here show 0 in it.
  std::string x, y, third;
  std::string caption;
};
Shown EditWith(std::size_t a, const std::vector<std::pair<int, std::string>>& typed, bool ok, EditOutcome* outcome) {
  Shown shown;
  // Queued first, so it reads the values before anything is typed over them. Capturing shown by
  // reference works because EditCommand runs the queue before this function returns.
  ui::script::Queue(Action::Call([&] {
    HWND d = ui::ActiveModalDialog();
    shown = {ui::DlgItemText(d, kNcEditX), ui::DlgItemText(d, kNcEditY), ui::DlgItemText(d, kNcEditThird),
             ui::WindowText(d)};
  }));
  for (const auto& [field, text] : typed) ui::script::Queue(Action::Type(field, text));
  ui::script::Queue(Action::Click(ok ? IDOK : IDCANCEL));
  *outcome = EditCommand(a);
  return shown;
}

class RelativeEditing : public Editing {
 protected:
  // With XYMoveAbs=0 the dialog shows and takes the end point as an offset from the start of the
  // line.
  RelativeEditing() : Editing("XYMoveAbs=0\n") {}
};

TEST_F(Editing, EditingALineOfAnAbsoluteDevice) {
  std::vector<NcCommandRecord> job = Job();
  job[2] = LineRecord(100, 0, 12.34567, 5, 1, "N30 ");
  job[3].StartX = 12.34567;
  job[3].StartY = 5;
  OpenOn(job);
  substitute::ClearViewDrawing();
  EditOutcome outcome{};
  Shown shown = EditWith(2, {{kNcEditX, "300"}, {kNcEditY, "400"}}, true, &outcome);
  ASSERT_EQ(outcome, EditOutcome::kChanged);
  ASSERT_EQ(substitute::ViewDrawing().size(), 1u);  // the edited line, in the editing colour
  EXPECT_EQ(substitute::ViewDrawing()[0].style, kNcEditingColour);
  EXPECT_EQ(shown.caption, "Line to");
  EXPECT_EQ(shown.x, "12");  // as the command's "%.0lf" shows it
  EXPECT_EQ(shown.y, "5");
  EXPECT_EQ(shown.third, "0");
  std::vector<NcCommandRecord> after = base_.ReadRecords();
  EXPECT_EQ(after[2].EndX, 300);
  EXPECT_EQ(after[2].EndY, 400);
  EXPECT_EQ(after[3].StartX, 300);  // the arc after it starts at the new end
  EXPECT_EQ(after[3].StartY, 400);
  EXPECT_NEAR(after[3].Radius, std::hypot(after[3].EndX - after[3].CenterX, after[3].EndY - after[3].CenterY), 1e-9);
  EXPECT_EQ(ListLines(), FileLines());
  EXPECT_EQ(ListLines()[2], "N30 G1 X300 Y400\n");
  EXPECT_EQ(SelectedLine(), 2);
}

// The fields show a value to the decimals of the command's own number
// (81102 plotter units in "X%.4lf" are X8.1102, not 8.11); OK without a
// change leaves the store as it was, byte for byte.
TEST_F(Editing, FieldsShowTheCommandsDecimalsAndOkWithoutAChangeKeepsTheRecord) {
  struct Case {
    const char* text;
    const char* x;
  } cases[] = {{"G1 X%.4lf Y%.4lf", "8.1102"}, {"L %.3lf %.3lf;", "81.102"}, {"G1 X%.0lf Y%.0lf", "81102"},
               {"", "81102"}};  // an empty text: the device's template (%.0lf)
  for (const Case& c : cases) {
    std::vector<NcCommandRecord> job = Job();
    job[2] = LineRecord(100, 0, 81102, 5.125, 1, "N30 ");
    std::snprintf(job[2].Text, sizeof job[2].Text, "%s", c.text);
    OpenOn(job);
    const std::string before = ReadWholeFile(base_.SimFile());
    EditOutcome outcome{};
    Shown shown = EditWith(2, {}, true, &outcome);
    EXPECT_EQ(shown.x, c.x) << c.text;
    EXPECT_EQ(outcome, EditOutcome::kUnchanged) << c.text;
    EXPECT_EQ(ReadWholeFile(base_.SimFile()), before) << c.text;
    CheckNCManager();
  }
}

TEST_F(RelativeEditing, EditingALineOfARelativeDevice) {
  std::vector<NcCommandRecord> job = Job();
  job[2] = LineRecord(100, 0, 112.34567, -5, 1, "N30 ");
  OpenOn(job);
  EditOutcome outcome{};
  Shown shown = EditWith(2, {{kNcEditX, "-40"}, {kNcEditY, "25.5"}}, true, &outcome);
  ASSERT_EQ(outcome, EditOutcome::kChanged);
  EXPECT_EQ(shown.x, "12");  // relative to the start (100, 0), to the command's decimals
  EXPECT_EQ(shown.y, "-5");
  std::vector<NcCommandRecord> after = base_.ReadRecords();
  EXPECT_EQ(after[2].EndX, 60);
  EXPECT_EQ(after[2].EndY, 25.5);
  EXPECT_EQ(after[3].StartX, 60);
  EXPECT_EQ(ListLines(), FileLines());
}

TEST_F(Editing, EditingEndPointArcs) {
  struct Case {
    const char* name;
    const char* angle;
    int32_t kind;
    // The sign of the angle decides the direction: -90 turns the counter-clockwise arc into a
    // clockwise one, and the command text has to change from G3 to G2 with it.
    const char* text_start;
  } cases[] = {{"Reversed", "-90", kNcArcCW, "G2 "}, {"SameDirection", "45", kNcArcCCW, "G3 "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<NcCommandRecord> job = Job();
    // A quarter turn replaces the 1 radian of Job so that the dialog shows a round 90.
    job[3] = ArcRecordFrom(100, 200, 0, 300, kQuarter, "N40 ");
    OpenOn(job);
    EditOutcome outcome{};
    Shown shown = EditWith(3, {{kNcEditX, "300"}, {kNcEditThird, c.angle}}, true, &outcome);
    ASSERT_EQ(outcome, EditOutcome::kChanged);
    EXPECT_EQ(shown.caption, "Edit Arc");
    EXPECT_EQ(shown.x, "0");
    EXPECT_EQ(shown.y, "300");
    EXPECT_EQ(shown.third, "90");
    NcCommandRecord r{};
    ASSERT_TRUE(ReadCommand(3, &r));
    EXPECT_EQ(r.Kind, c.kind);
    EXPECT_EQ(std::string(r.Text).substr(0, 3), c.text_start);
    EXPECT_EQ(r.EndX, 300);
    EXPECT_NEAR(r.Sweep * 180 / M_PI, std::atof(c.angle), 1e-12);
    EXPECT_NEAR(std::hypot(r.StartX - r.CenterX, r.StartY - r.CenterY),
                std::hypot(r.EndX - r.CenterX, r.EndY - r.CenterY), 1e-9);
    // Record 4 is the text "M5", which has no position, so the command to reconnect is record 5.
    NcCommandRecord next{};
    ASSERT_TRUE(ReadCommand(5, &next));
    EXPECT_EQ(next.StartX, 300);
    EXPECT_EQ(ListLines(), FileLines());
    CloseManager(false);
  }
}

TEST_F(Editing, EditingACentreArcMovesItsEndPoint) {
  std::vector<NcCommandRecord> job = Job();
  // Starts from a text record and fills in the arc by hand. ArcFromCentre comes last, since it
  // needs the start, centre and sweep. A quarter turn from (100, 200) about (0, 200) ends at (0,
  // 300), where record 5 starts, so the chain of Job still holds.
  NcCommandRecord centre = PlainRecord("C%.0lf,%.0lf,%.0lf,%.0lf,%.0lf\n", "N40 ");
  centre.Kind = kNcAbsArc;
  centre.PenState = 1;
  centre.StartX = 100;
  centre.StartY = 200;
  centre.CenterX = 0;
  centre.CenterY = 200;
  centre.Sweep = kQuarter;
  ArcFromCentre(&centre);
  job[3] = centre;
  OpenOn(job);
  EditOutcome outcome{};
  // For a centre arc X and Y are the centre, not the end point. Editing them leaves the start in
  // place, and the end follows from the new centre and angle.
  Shown shown = EditWith(3, {{kNcEditX, "100"}, {kNcEditY, "300"}, {kNcEditThird, "180"}}, true, &outcome);
  ASSERT_EQ(outcome, EditOutcome::kChanged);
  EXPECT_EQ(shown.x, "0");
  EXPECT_EQ(shown.y, "200");
  EXPECT_EQ(shown.third, "90");
  NcCommandRecord r{};
  ASSERT_TRUE(ReadCommand(3, &r));
  EXPECT_EQ(r.Kind, kNcAbsArc);
  EXPECT_EQ(r.CenterX, 100);
  EXPECT_EQ(r.CenterY, 300);
  EXPECT_NEAR(r.EndX, 100, 1e-9);  // half a turn about (100, 300) from (100, 200)
  EXPECT_NEAR(r.EndY, 400, 1e-9);
  NcCommandRecord next{};
  ASSERT_TRUE(ReadCommand(5, &next));
  EXPECT_NEAR(next.StartX, 100, 1e-9);
  EXPECT_NEAR(next.StartY, 400, 1e-9);
  EXPECT_EQ(ListLines(), FileLines());
}

TEST_F(Editing, CancelScrollAndTheManagerKeptOpenWhileEditing) {
  OpenOn(Job());
  const std::string before = ReadWholeFile(base_.SimFile());
  bool editing = false, still_open = false;
  std::string stepped_up, stepped_down;
  // Runs while the edit dialog is open. The manager must report that it is editing and not idle,
  // and closing its window must leave both the window and the manager in place, since the edit
  // still needs them.
  ui::script::Queue(Action::Call([&] {
    editing = NcState().editing && !OpenManager()->idle;
    ui::SendMessage(NcState().control_window, WM_CLOSE, 0, 0);  // refused while editing
    still_open = OpenManager() != nullptr && ui::IsWindow(NcState().control_window);
  }));
  // One line step is 0.1, so the angle goes up from 57.296, and X goes down from 0 into the
  // negative range without a stop.
  ui::script::Queue(Action::Scroll(kNcEditThirdBar, SB_LINEUP));
  Look([&](HWND d) { stepped_up = ui::DlgItemText(d, kNcEditThird); });
  ui::script::Queue(Action::Scroll(kNcEditXBar, SB_LINEDOWN));
  ui::script::Queue(Action::Scroll(kNcEditXBar, SB_PAGEDOWN));  // changes nothing
  Look([&](HWND d) { stepped_down = ui::DlgItemText(d, kNcEditX); });
  ui::script::Queue(Action::Click(IDCANCEL));
  EXPECT_EQ(EditCommand(3), EditOutcome::kUnchanged);
  EXPECT_TRUE(editing);
  EXPECT_TRUE(still_open);
  EXPECT_EQ(stepped_up, "57.396");  // 1 radian is 57.296 degrees
  EXPECT_EQ(stepped_down, "-0.1");
  // Cancel must put both flags back, otherwise the manager would go on refusing to close.
  EXPECT_FALSE(NcState().editing);
  EXPECT_TRUE(OpenManager()->idle);
  EXPECT_EQ(ReadWholeFile(base_.SimFile()), before);
  EXPECT_EQ(ListLines(), FileLines());
  // Nothing is queued for this call, so it has to return without waiting for input in a dialog.
  EXPECT_EQ(EditCommand(0), EditOutcome::kUnchanged);  // a plain text has no values
  EXPECT_EQ(ui::script::PendingActions(), 0u);
}

TEST_F(Editing, EditArcRefusesWhatCannotBeWritten) {
  OpenOn(Job());
  const std::string before = ReadWholeFile(base_.SimFile());
  // "inf" reads as a floating-point value but is not finite, so it gets the same notice as plain
  // letters. 720 degrees is two whole turns and is refused like zero.
  struct Case {
    int field;
    const char* typed;
    const char* notice;
  } cases[] = {{kNcEditX, "x", "Please enter a number."},
               {kNcEditY, "inf", "Please enter a number."},
               {kNcEditThird, "0", "Not an arc"},
               {kNcEditThird, "720", "Not an arc"},
               {kNcEditX, "-1e12", "Resetting value to range limit."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ui::script::ClearLog();
    EditOutcome outcome{};
    EditWith(3, {{c.field, c.typed}}, true, &outcome);  // OK refused: the script then has nothing left
    EXPECT_EQ(outcome, EditOutcome::kUnchanged);
    EXPECT_TRUE(BoxSaid(c.notice));
  }
  EXPECT_EQ(ReadWholeFile(base_.SimFile()), before);
}

TEST_F(Editing, TheToolbarAndTheListOpenTheDialogs) {
  OpenOn(Job());
  SelectLine(2);
  ui::script::Queue(Action::Select(kNcAddType, 0).In("#200"));
  ui::script::Queue(Action::Type(kNcAddText, "M8").In("#200"));
  ui::script::Queue(Action::Click(IDOK).In("#200"));
  RunToolbarCommand(kNcInsertCommand);
  EXPECT_EQ(ListLines()[2], "N30 M8\n");
  // Queued ahead of the message because SendMessage does not return until the edit dialog has
  // closed.
  ui::script::Queue(Action::Type(kNcEditX, "7").In("#198"));
  ui::script::Queue(Action::Click(IDOK).In("#198"));
  SelectLine(3);
  // The same notification a list box sends its parent on a double click, with the control id and
  // code in one word and the list's handle in the other.
  ui::SendMessage(NcState().list_window, WM_COMMAND, MAKEWPARAM(kNcListId, LBN_DBLCLK),
                  reinterpret_cast<LPARAM>(CommandListBox()));
  EXPECT_EQ(ListLines()[3], "N40 G1 X7 Y200\n");
  EXPECT_EQ(ListLines(), FileLines());
  EXPECT_EQ(ui::script::PendingActions(), 0u);
}

// ---- Insertion when the process dies or the disk is full.

std::vector<NcCommandRecord> ManyLines() {
  std::vector<NcCommandRecord> job;
  // Unit steps along X, each line starting at the end of the one before, with every third line pen
  // up. At 360 bytes a record this makes 7,200,000 bytes of records, so that writing the store
  // takes long enough for a kill to land in the middle.
  for (int i = 0; i < 20000; ++i) job.push_back(LineRecord(i, 0, i + 1, 0, i % 3 == 0 ? 0 : 1));
  return job;
}

// 30 insertions in the middle of a 20,000-record store, each killed at a
// different moment: the store is the old one or the new one every time.
TEST_F(Editing, KilledInsertionLeavesTheOldOrTheNewStore) {
  base_.WriteRecords(ManyLines());
  const std::string old_bytes = ReadWholeFile(base_.SimFile());
  const NcCommandRecord inserted = LineRecord(0, 0, 5, 5, 1, "N10 ");
  std::string error;
  ASSERT_TRUE(OpenManagerOnRecording(&error)) << error;
  // One insertion that is left to finish supplies the bytes of the new store, against which the
  // killed ones are compared.
  ASSERT_TRUE(InsertCommandRecord(10000, inserted));
  const std::string new_bytes = ReadWholeFile(base_.SimFile());
  CloseManager(false);
  ASSERT_EQ(new_bytes.size(), old_bytes.size() + 360);

  int olds = 0, news = 0;
  for (int round = 0; round < 30; ++round) {
    // A round may have ended with the new store in place, so each one starts again from the old
    // bytes.
    WriteWholeFile(base_.SimFile(), old_bytes);
    // Kills spread over the insertion.
    std::optional<std::string> after =
        StoreAfterKill(base_.SimFile(), [&] { InsertCommandRecord(10000, inserted); }, static_cast<unsigned>(round * 300));
    ASSERT_TRUE(after.has_value());
    const std::string& now = *after;
    // Comparing whole contents rules out a mixture: a file of the right length with some records
    // not yet shifted would match neither.
    bool is_old = now == old_bytes, is_new = now == new_bytes;
    EXPECT_TRUE(is_old || is_new) << "round " << round << ": " << now.size() << " bytes";
    olds += is_old;
    news += is_new;
  }
  // How many fall on each side depends on timing, so the sum is checked and not the two counts.
  EXPECT_EQ(olds + news, 30);
}

// A disk that fills up while the changed store is written (the file size
// limit of the process stands for it): the store stays as it was, no copy
// is left beside it, and the user is told.
TEST_F(Editing, AFullDiskLeavesTheStoreUnchangedAndTellsTheUser) {
  base_.WriteRecords(ManyLines());
  const std::string old_bytes = ReadWholeFile(base_.SimFile());
  // The file size limit and the signal setting apply to a whole process, so they are set in a
  // child and the test process keeps its own.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default SIGXFSZ ends the process. When it is ignored, the write past the limit fails with
    // an error instead, which the code under test can handle as it would a full disk.
    signal(SIGXFSZ, SIG_IGN);
    if (!OpenManagerOnRecording(nullptr)) _exit(3);
    struct rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    // The limit is the size of the old store. The changed one is a record longer, so its last 360
    // bytes do not fit. The soft limit is enough, as it is the one enforced.
    limit.rlim_cur = old_bytes.size();
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(4);
    ui::script::ClearLog();
    ui::script::Queue(Action::Select(kNcAddType, 0).In("#200"));
    ui::script::Queue(Action::Type(kNcAddText, "M7").In("#200"));
    ui::script::Queue(Action::Click(IDOK).In("#200"));
    // Test macros in the child would not report to the parent, so each check has its own exit
    // code, from 3 to 7. _exit also skips destructors and exit handlers, which leaves the cleaning
    // up of the fixture to the parent.
    if (InsertCommand(100) != EditOutcome::kFailed) _exit(5);
    if (!BoxSaid("The recording could not be changed")) _exit(6);
    // The store held in memory must still count the old records, just as the file does.
    if (OpenManager()->store.Count() != 20000) _exit(7);
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child ended by a signal has no exit code, so that is ruled out before the code is read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadWholeFile(base_.SimFile()), old_bytes);
  EXPECT_FALSE(FileExists(CommandStore::ReplacementPath(base_.SimFile())));
}

}  // namespace
