// The Move Control dialog driven by the scripted user: the unit texts of the
// device-defined rows, both template modes, bounding on OK, switching tools,
// and Cancel writing nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "generic/default_handlers.h"
#include "tesout/job.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/window.h"
#include "platform/ui/resources/dialog_template.h"
#include "platform/ui/resources/module_instance.h"
#include "resources/plotparameters.h"
#include "setup/move_units.h"
#include "setup/pen_data.h"
#include "support/temp_base.h"

namespace {

using namespace resources;
using ui::script::Action;

// Drives the Move Control dialog with actions queued in advance, then compares the device ini, the
// texts noted while it was open and the boxes shown. A tool's values are one ini line of 27
// numbers, move1 for the pen and move2 for the knife, and Column cuts out such a line. The dialog
// shows stored whole numbers times a unit factor and divides by it on the way back. Because it
// blocks until it ends, a look at its state halfway has to be queued with InDialog between two
// actions.
std::string Rows(int count, int value) {
  std::string s;
  for (int i = 0; i < count; ++i) s += (i ? "," : "") + std::to_string(value);
  return s;
}

void Do(Action action) { ui::script::Queue(action.In(kMoveControlTemplate)); }
void InDialog(std::function<void(HWND)> fn) { Do(Action::Call([fn] { fn(ui::ActiveModalDialog()); })); }

bool BoxShown(const std::string& text) {
  for (const std::string& line : ui::script::BoxLog())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST(MoveUnits, UnitTextsBecomeLabelsAndFactors) {
  // Display 300 asks for inches and 301 for millimetres. 0.1 cm/s is 1 mm/s, so its factor is 1 /
  // 25.4 = 0.03937 in inches and 1 in millimetres. A unit that is not converted keeps its text and
  // the factor 1.
  struct Case {
    const char* unit;
    int display;
    const char* label;
    double factor;
  } cases[] = {
      {"0.1 cm/s", 300, "in/sec", 0.039370078740157477},
      {"0.1 cm/s", 301, "mm/sec", 1.0},
      {"0.001 sec", 300, "ms", 1.0},
      {"cm/1000", 300, "in", 0.39370078740157477},
      {"0.1mm", 300, "in", 0.003937007874015748},
      {"in", 301, "mm", 25.4},
      {"grams", 300, "grams", 1.0},
      {"", 301, "", 1.0},
  };
  for (const Case& c : cases) {
    MoveUnit u = MoveUnitOf(c.unit, c.display);
    EXPECT_EQ(u.label, c.label) << c.unit;
    EXPECT_NEAR(u.factor, c.factor, 1e-12) << c.unit;
  }
  EXPECT_EQ(FormatMoveValue(40, 0.039370078740157477), "1.57480");
  // 1.5 / 0.03937 is 38.1, stored as the whole number 38.
  EXPECT_EQ(ParseMoveValue("1.5", 0.039370078740157477), 38);
  EXPECT_EQ(FormatMoveValue(-12, 1.0), "-12");
  EXPECT_EQ(ParseMoveValue("junk", 1.0), 0);
  // A result beyond 32 bits is held at the largest value instead of wrapping.
  EXPECT_EQ(ParseMoveValue("1e300", 0.5), INT32_MAX);
}

// A generic device with three device-defined rows.
std::string OwnDevice(const std::string& more = "") {
  // Row 5 of move1 starts at 500, above its MoveLimit2 of 100, to show which rows get bounded. The
  // three V lines give the first rows ranges of their own: 1 to 80, 1 to 200 and 0 to 500.
  return "[Setup]\nplottername=Test Cutter\nGeneric=1\npage=48000,24000,1000\ncut=0\n"
         "move1=5,5,5,5,5,500," + Rows(21, 5) +
         "\nmove2=" + Rows(27, 6) + "\nMoveLimit1=" + Rows(27, 0) + "\nMoveLimit2=" + Rows(27, 100) +
         "\n[MoveControl]\nVariables=3\nV1=Speed,0.1 cm/s,1,80\nV2=Force,grams,1,200\nV3=Offset,cm/1000,0,500\n"
         "[TOOLS]\nNumber Of Tools=2\nTool 1 Name=Pen\nTool 1 Type=0\nTool 2 Name=Knife\nTool 2 Type=3\n" + more;
}

std::string Column(const std::string& ini, int column) {
  // Columns count from 0 but the ini keys from 1, so column 1 reads move2. The search minds case,
  // so MoveLimit1 does not match.
  std::string key = "move" + std::to_string(column + 1) + "=";
  size_t at = ini.find(key);
  if (at == std::string::npos) return "";
  at += key.size();
  return ini.substr(at, ini.find('\n', at) - at);
}

TEST(MoveControl, OwnTemplateShowsTheDevicesRowsAndIsCutAfterThem) {
  TempBase base(OwnDevice());
  std::string label0, unit0, value0, caption, tool1;
  // The flags start as the opposite of what is expected, so they prove that the callback ran.
  bool row2_shown = false, row3_shown = true, tool3_shown = true;
  int height = 0, cut_at = 0;
  InDialog([&](HWND d) {
    label0 = ui::DlgItemText(d, kMoveRowLabel);
    unit0 = ui::DlgItemText(d, kMoveRowUnit);
    value0 = ui::DlgItemText(d, kMoveRowEdit);
    caption = ui::WindowText(d);
    tool1 = ui::DlgItemText(d, kMoveToolButton + 1);
    row2_shown = ui::IsWindowVisible(ui::GetDlgItem(d, kMoveRowEdit + 2));
    row3_shown = ui::IsWindowVisible(ui::GetDlgItem(d, kMoveRowEdit + 3));
    tool3_shown = ui::IsWindowVisible(ui::GetDlgItem(d, kMoveToolButton + 2));
    RECT frame{}, edit{};
    ui::GetWindowRect(d, &frame);
    // With three rows in use the window must end where the field of row 4 begins. Both positions
    // are screen coordinates, hence the subtraction of the frame's top.
    ui::GetWindowRect(ui::GetDlgItem(d, kMoveRowEdit + 4), &edit);
    height = frame.bottom - frame.top;
    cut_at = edit.top - frame.top;
  });
  Do(Action::Click(IDCANCEL));
  // The call returns 1 although the dialog was cancelled, so its result does not tell OK from
  // Cancel.
  EXPECT_EQ(DEV_MoveCtrlDlg(nullptr, LibraryInstance()), 1);
  EXPECT_EQ(label0, "Speed");
  EXPECT_EQ(unit0, "in/sec");
  EXPECT_EQ(value0, "0.19685");  // 5 × 0.1 cm/s in inches
  EXPECT_EQ(caption, "Test Cutter");
  EXPECT_EQ(tool1, "Knife");
  EXPECT_TRUE(row2_shown);
  EXPECT_FALSE(row3_shown);
  EXPECT_FALSE(tool3_shown);
  EXPECT_EQ(height, cut_at);
}

TEST(MoveControl, OutOfRangeValuesAreCorrectedShownAndStoredOnlyOnTheSecondOk) {
  TempBase base(OwnDevice());
  std::string before = base.ReadDeviceIni(), after_first, shown0, shown1;
  int focused = 0;
  Do(Action::Type(kMoveRowEdit + 0, "9"));        // 9 in/sec: 229 stored units, above 80
  Do(Action::Type(kMoveRowEdit + 1, "0"));        // below 1
  Do(Action::Click(IDOK));
  InDialog([&](HWND d) {
    // Read between the two OKs: the first one only corrects the fields and keeps the dialog open,
    // so the ini must still be unchanged.
    after_first = base.ReadDeviceIni();
    shown0 = ui::DlgItemText(d, kMoveRowEdit);
    shown1 = ui::DlgItemText(d, kMoveRowEdit + 1);
    focused = ui::GetDlgCtrlID(ui::GetFocus());
  });
  Do(Action::Click(IDOK));
  // Empties the log so that only boxes from this run are found. The actions queued above must
  // still run afterwards.
  ui::script::ClearLog();
  EXPECT_EQ(DEV_MoveCtrlDlg(nullptr, LibraryInstance()), 1);
  EXPECT_TRUE(BoxShown("Tool Parameters OUT OF RANGE"));
  EXPECT_EQ(after_first, before);
  EXPECT_EQ(shown0, "3.14961");  // 80 stored units
  EXPECT_EQ(shown1, "1");
  // Two fields were corrected, and the focus goes to the first of them.
  EXPECT_EQ(focused, kMoveRowEdit);
  // Only the first V = 3 rows are bounded: row 5's stored 500 stays; kind 0
  // clears rows 18 and 19.
  EXPECT_EQ(Column(base.ReadDeviceIni(), 0), "80,1,5,5,5,500,5,5,5,5,5,5,5,5,5,5,5,5,0,0,5,5,5,5,5,5,5");
}

TEST(MoveControl, SwitchingToolsKeepsWhatWasTypedUntilOk) {
  TempBase base(OwnDevice());
  std::string between;
  bool blade_shown_for_knife = false;
  Do(Action::Type(kMoveRowEdit + 1, "42"));
  Do(Action::Click(kMoveToolButton + 1));
  // Looks at the ini after the switch, where the 42 typed for the pen must not have been stored
  // yet.
  InDialog([&](HWND d) {
    between = base.ReadDeviceIni();
    blade_shown_for_knife = ui::IsWindowVisible(ui::GetDlgItem(d, kMoveRowEdit + 12));
  });
  Do(Action::Type(kMoveRowEdit + 12, "250"));
  Do(Action::Click(kMovePauseCopies));
  Do(Action::Click(IDOK));
  EXPECT_EQ(DEV_MoveCtrlDlg(nullptr, LibraryInstance()), 1);
  EXPECT_EQ(Column(between, 0), "5,5,5,5,5,500," + Rows(21, 5));
  EXPECT_TRUE(blade_shown_for_knife);
  std::string ini = base.ReadDeviceIni();
  // The OK came while the knife was selected, yet the pen's 42 is stored too: one OK writes the
  // columns of both tools.
  EXPECT_EQ(Column(ini, 0), "5,42,5,5,5,500,5,5,5,5,5,5,5,5,5,5,5,5,0,0,5,5,5,5,5,5,5");
  // Kind 3 with an overcut field: the field's value; pause between copies toggled on.
  EXPECT_EQ(Column(ini, 1), "6,6,6,6,6,6,6,6,6,6,6,6,250,6,6,6,6,7,0,0,6,6,6,6,6,6,6");
  EXPECT_EQ(CurrentToolColumn(), 1);
}

TEST(MoveControl, ToolNotesShowForAToolThatHasThem) {
  // The section number counts tools from 1, so these notes belong to the knife. The doubled
  // backslash puts a backslash and an n into the ini, and the box shows them as they are.
  TempBase base(OwnDevice("[Tool2]\nnotes=Blade 45\\nOffset 0.25\n"));
  bool notes_for_pen = true, notes_for_knife = false;
  InDialog([&](HWND d) { notes_for_pen = ui::IsWindowVisible(ui::GetDlgItem(d, kMoveToolNotes)); });
  Do(Action::Click(kMoveToolButton + 1));
  InDialog([&](HWND d) { notes_for_knife = ui::IsWindowVisible(ui::GetDlgItem(d, kMoveToolNotes)); });
  Do(Action::Click(kMoveToolNotes));
  Do(Action::Click(IDCANCEL));
  ui::script::ClearLog();
  DEV_MoveCtrlDlg(nullptr, LibraryInstance());
  EXPECT_FALSE(notes_for_pen);
  EXPECT_TRUE(notes_for_knife);
  EXPECT_TRUE(BoxShown("Knife | Blade 45\\nOffset 0.25"));
}

TEST(MoveControl, CancelWritesNothing) {
  TempBase base(OwnDevice());
  std::string before = base.ReadDeviceIni();
  // Changes a field, a check box and the selected tool, so that Cancel has a pending change of
  // each kind to drop.
  Do(Action::Type(kMoveRowEdit, "1"));
  Do(Action::Click(kMoveArcSupportBox));
  Do(Action::Click(kMoveToolButton + 1));
  Do(Action::Click(IDCANCEL));
  EXPECT_EQ(DEV_MoveCtrlDlg(nullptr, LibraryInstance()), 1);
  EXPECT_EQ(base.ReadDeviceIni(), before);
}

TEST(MoveControl, SpinArrowsStepTheFieldWithinItsRow) {
  TempBase base(OwnDevice());
  std::string force, blade;
  Do(Action::Type(kMoveRowEdit + 1, "200"));
  Do(Action::Scroll(kMoveRowSpin + 1, SB_LINEUP));    // at the maximum
  Do(Action::Scroll(kMoveRowSpin + 1, SB_LINEDOWN));
  Do(Action::Click(kMoveToolButton + 1));
  // 1000 lies above the 100 that MoveLimit2 gives this row, so the spin must be using the blade's
  // own range.
  Do(Action::Type(kMoveRowEdit + 12, "1000"));
  Do(Action::Scroll(kMoveRowSpin + 12, SB_LINEUP));   // the blade stays within 0..1000
  InDialog([&](HWND d) {
    force = ui::DlgItemText(d, kMoveRowEdit + 1);
    blade = ui::DlgItemText(d, kMoveRowEdit + 12);
  });
  Do(Action::Click(IDCANCEL));
  DEV_MoveCtrlDlg(nullptr, LibraryInstance());
  EXPECT_EQ(force, "6");  // knife column's own value after the switch
  EXPECT_EQ(blade, "1000");
}

// A driver's own template: the on/off box, a row-14 field and no overcut field.
constexpr ControlTemplate kDriverControls[] = {
    {kMoveToolButton, ControlKind::RadioButton, "PEN", 7, 7, 40, 14},
    {kMoveToolButton + 1, ControlKind::RadioButton, "KNIFE", 50, 7, 40, 14},
    {kMoveRowEdit + 12, ControlKind::Edit, "", 7, 25, 40, 12},
    {kMoveRowEdit + 14, ControlKind::Edit, "", 50, 25, 40, 12},
    {kMoveOnOffBox, ControlKind::CheckBox, "On", 7, 45, 40, 10},
    {IDOK, ControlKind::DefPushButton, "OK", 100, 60, 40, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 145, 60, 40, 14},
};
constexpr DialogTemplate kDriverDialog{kMoveControlTemplate, "Driver", 0, 0, 190, 80, kDriverControls};
HINSTANCE DriverInstance() {
  static int driver_module = 0;  // stands for the driver library's image
  static const HINSTANCE instance = reinterpret_cast<HINSTANCE>(&driver_module);
  // A static, so the template is registered once, on the first call and before the handle is
  // handed out. The address of driver_module serves as a handle of its own, which keeps this
  // template apart from the library's one of the same name.
  static const bool registered = RegisterDialogTemplate(instance, &kDriverDialog);
  (void)registered;
  return instance;
}

TEST(MoveControl, DriverTemplateBoundsEveryRowAndDerivesTheOvercut) {
  TempBase base(OwnDevice());
  // This test opens the dialog itself instead of through DEV_MoveCtrlDlg, so it loads the driver
  // first.
  ASSERT_NE(DEV_Load(), 0);
  Do(Action::Click(kMoveToolButton + 1));  // the knife, kind 3
  // The template has no overcut field, so row 26 is worked out from this value: 2 * 40 = 80.
  Do(Action::Type(kMoveRowEdit + 12, "40"));
  Do(Action::Type(kMoveRowEdit + 14, "150"));  // above 100: corrected
  Do(Action::Click(kMoveOnOffBox));
  Do(Action::Click(IDOK));
  // The first OK only brings 150 down to 100, and this one stores the values.
  Do(Action::Click(IDOK));
  ui::script::ClearLog();
  EXPECT_EQ(ui::DialogBoxParam(DriverInstance(), kMoveControlTemplate, nullptr, MoveCtrlDlgProc, 0), 1);
  EXPECT_TRUE(BoxShown("Tool Parameters OUT OF RANGE"));
  // Every row bounded: row 14 to 100; the on/off row (stored 6, so checked)
  // turned off; rows 18 and 19 cleared for kind 3; the overcut twice the blade.
  EXPECT_EQ(Column(base.ReadDeviceIni(), 1), "6,6,6,6,6,6,6,6,6,6,6,6,40,0,100,6,6,6,0,0,6,6,6,6,6,6,80");
}

}  // namespace
