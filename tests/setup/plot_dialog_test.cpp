// The Plot dialog and its Sort and Tool Path Options dialogs, driven by the
// scripted user on a host's cut data record.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/window.h"
#include "resources/cut.h"
#include "platform/ui/resources/module_instance.h"
#include "setup/option_dialogs.h"
#include "setup/plot_dialog.h"
#include "support/temp_base.h"

namespace {

using namespace resources;
using ui::script::Action;

// Steps run in the order they are queued, and reads made through InDialog take their place among
// the clicks. Where a step is queued therefore decides which state of the dialog it sees.
void Do(Action action) { ui::script::Queue(action.In(kCutTemplate)); }
// Wraps a read of the live controls as a scripted step. The copy of fn outlives this call, but the
// locals that a test's lambda captures by reference must last until RunPlot returns.
void InDialog(std::function<void(HWND)> fn) { Do(Action::Call([fn] { fn(ui::ActiveModalDialog()); })); }
// The record travels as the init parameter and is both input and output: the host's moves are read
// from it and OK fills it. It has to outlive the call.
intptr_t RunPlot(CutData* record) {
  return ui::DialogBoxParam(LibraryInstance(), kCutTemplate, nullptr, CutDlg, reinterpret_cast<LPARAM>(record));
}
bool Visible(HWND d, int id) { return ui::IsWindowVisible(ui::GetDlgItem(d, id)); }

// The setup lines go in just before "[TOOLS]", so a nonempty argument must end with a newline or
// that header would be joined to its last line. Lengths are in thousandths: the page is 48.000 by
// 15.000 in the dialog's fields.
std::string Device(const std::string& setup, const std::string& tools) {
  return "[Setup]\nplottername=Cutter\nGeneric=1\npage=48000,15000,1000\ntile=0,0,0,0,0,0,0,0\n" + setup +
         "[TOOLS]\n" + tools;
}
// The keys count tools from 1 and the list in the dialog counts from 0, so selecting index 1 picks
// Punch, of type 2, and index 2 picks Table, of type 12.
const char kTools[] = "Number Of Tools=3\nTool 1 Name=Knife\nTool 1 Type=0\nTool 2 Name=Punch\nTool 2 Type=2\n"
                      "Tool 3 Name=Table\nTool 3 Type=12\n";

// The three tools have types 0, 2 and 12. The punch hides Pounce and Dash and shows Passes; the
// table shows the same controls as the knife but renames the dash label to Rotation.
TEST(PlotDialog, ToolKindDecidesPounceDashBlankAndPasses) {
  struct Case {
    int tool;
    bool pounce, dash, passes;
    const char* dash_label;
  } cases[] = {
      {0, true, true, false, "Dash:"},
      {1, false, false, true, "Dash:"},
      {2, true, true, false, "Rotation:"},
  };
  for (const Case& c : cases) {
    TempBase base(Device("cut=0,1,100,100,0,0,1,0,0,0,1,369,372,0,0,0,0,0,0,0,10,0,0,0\n", kTools));
    CutData record{};
    Case seen{};
    std::string label;
    // The tool is chosen before the controls are read, because the choice is what shows and hides
    // them.
    Do(Action::Select(kCutTool, c.tool));
    InDialog([&](HWND d) {
      seen.pounce = Visible(d, kCutPounce);
      seen.dash = Visible(d, kCutDash);
      seen.passes = Visible(d, kCutPasses);
      label = ui::DlgItemText(d, kCutDashLabel);
    });
    Do(Action::Click(IDCANCEL));
    EXPECT_EQ(RunPlot(&record), 0);
    EXPECT_EQ(seen.pounce, c.pounce) << c.tool;
    EXPECT_EQ(seen.dash, c.dash) << c.tool;
    EXPECT_EQ(seen.passes, c.passes) << c.tool;
    EXPECT_EQ(label, c.dash_label) << c.tool;
  }
  // Choosing the punch and OK: one pass, not the stored 0.
  TempBase base(Device("", kTools));
  // The record starts with zero passes and the ini has no cut line, so the 1 found after OK comes
  // from choosing the punch.
  CutData record{};
  Do(Action::Select(kCutTool, 1));
  Do(Action::Click(IDOK));
  EXPECT_EQ(RunPlot(&record), 1);
  EXPECT_EQ(record.tool, 1);
  EXPECT_EQ(record.passes, 1);
}

// OK hands the choices to the host through the record and leaves the device ini as it was. The one
// setting it is seen to write, SmartCut, goes to the application ini.
TEST(PlotDialog, OkFillsTheRecordAndStoresOnlySmartCut) {
  TempBase base(Device("Jog=0\n", kTools));
  std::string before = base.ReadDeviceIni();
  CutData record{};
  // Both start as true, so the later checks for false pass only if the step really ran and read
  // the controls.
  bool new_page = true, jog = true;
  InDialog([&](HWND d) {
    new_page = Visible(d, kCutNewPage);
    jog = Visible(d, kCutJog);
  });
  Do(Action::Type(kCutCopies, "3"));
  Do(Action::Type(kCutXMove, "1.5"));
  Do(Action::Type(kCutXSpace, "0.25"));
  Do(Action::Click(kCutMirror));
  Do(Action::Click(kCutAxisSwap));
  // These radio buttons are clicked by number. For 370 and 373 the record stores the control
  // number itself, while 703 is stored as 3.
  Do(Action::Click(370));
  Do(Action::Click(373));
  Do(Action::Click(703));
  Do(Action::Click(IDOK));
  EXPECT_EQ(RunPlot(&record), 1);
  EXPECT_FALSE(new_page);  // the host passed no current move
  EXPECT_FALSE(jog);
  EXPECT_EQ(record.copies, 3);
  // Typed lengths become thousandths: 1.5 gives 1500 and 0.25 gives 250.
  EXPECT_EQ(record.x_move, 1500);
  EXPECT_EQ(record.x_space, 250);
  EXPECT_EQ(record.mirror, 1);
  EXPECT_EQ(record.axis_swap, 1);
  EXPECT_EQ(record.smoothing, 370);
  EXPECT_EQ(record.cut_area, 373);  // the default 372 is "selected only": the sign is kept
  EXPECT_EQ(record.start_point, 3);
  EXPECT_EQ(record.fill_flags, 10);
  EXPECT_EQ(base.ReadDeviceIni(), before);
  EXPECT_NE(base.Read("tesmira5.ini").find("SmartCut=0"), std::string::npos);
}

// A nonzero move from the host shows the New Page button, and 3000 appears as 3.000. Clicking the
// button sets both moves to 0, and OK carries the zeros back to the host.
TEST(PlotDialog, HostsCurrentMoveReplacesTheStoredOneAndNewPageClearsIt) {
  TempBase base(Device("", kTools));
  CutData record{};
  record.x_move = 2000;
  record.y_move = 3000;
  bool new_page = false;
  std::string shown;
  InDialog([&](HWND d) {
    new_page = Visible(d, kCutNewPage);
    shown = ui::DlgItemText(d, kCutYMove);
  });
  Do(Action::Click(kCutNewPage));
  Do(Action::Click(IDOK));
  EXPECT_EQ(RunPlot(&record), 1);
  EXPECT_TRUE(new_page);
  EXPECT_EQ(shown, "3.000");
  EXPECT_EQ(record.x_move, 0);
  EXPECT_EQ(record.y_move, 0);
}

TEST(PlotDialog, MovesBeyondThePageAreLimitedWhenTheFieldIsLeft) {
  TempBase base(Device("", kTools));  // page 48000 long, 15000 wide
  CutData record{};
  std::string x_shown, y_shown;
  // Typing into the next field takes the focus away from this one, and that is when the limit is
  // applied. X is limited by the page length and Y by the page width, so 50 becomes 48.000 and 20
  // becomes 15.000.
  Do(Action::Type(kCutXMove, "50"));
  Do(Action::Type(kCutYMove, "20"));
  Do(Action::Type(kCutCopies, "1"));  // leaves the Y move field
  InDialog([&](HWND d) {
    x_shown = ui::DlgItemText(d, kCutXMove);
    y_shown = ui::DlgItemText(d, kCutYMove);
  });
  Do(Action::Click(IDOK));
  EXPECT_EQ(RunPlot(&record), 1);
  EXPECT_EQ(x_shown, "48.000");
  EXPECT_EQ(y_shown, "15.000");
  EXPECT_EQ(record.x_move, 48000);
  EXPECT_EQ(record.y_move, 15000);
}

TEST(PlotDialog, CountsOutsideTheirRangesAreResetWithTheNotice) {
  TempBase base(Device("", kTools));
  CutData record{};
  std::string copies;
  int focused = 0;
  Do(Action::Type(kCutCopies, "0"));
  // This OK is refused: the notice appears, copies goes back to 1, its field gets the focus and
  // the dialog stays open. The read after it sees that state, and a second OK is needed to close.
  Do(Action::Click(IDOK));
  InDialog([&](HWND d) {
    copies = ui::DlgItemText(d, kCutCopies);
    focused = ui::GetDlgCtrlID(ui::GetFocus());
  });
  Do(Action::Click(IDOK));
  ui::script::ClearLog();
  EXPECT_EQ(RunPlot(&record), 1);
  // One box in total means that the second OK accepted the corrected value without another notice.
  ASSERT_EQ(ui::script::BoxLog().size(), 1u);
  EXPECT_NE(ui::script::BoxLog()[0].find("Resetting value to range limit."), std::string::npos);
  EXPECT_EQ(copies, "1");
  EXPECT_EQ(focused, kCutCopies);
  EXPECT_EQ(record.copies, 1);
}

// A missing cut line is an ordinary first start and brings no notice, while three numbers or plain
// text do. The last case has 23 numbers, one fewer than the full lines used elsewhere, and is
// still accepted quietly.
TEST(PlotDialog, AStoredRecordThatDoesNotParseOpensWithTheDefaultsAndANotice) {
  struct Case {
    const char* cut;
    bool notice;
  } cases[] = {{"", false}, {"cut=0,1,2\n", true}, {"cut=junk\n", true},
               {"cut=0,0,0,0,0,0,4,0,0,0,1,369,372,0,0,0,0,0,0,0,10,0,0\n", false}};
  for (const Case& c : cases) {
    TempBase base(Device(c.cut, kTools));
    CutData record{};
    Do(Action::Click(IDOK));
    // The queue is already filled at this point; clearing the log drops boxes from earlier passes,
    // which would otherwise count for this case.
    ui::script::ClearLog();
    EXPECT_EQ(RunPlot(&record), 1);
    bool noticed = false;
    for (const std::string& line : ui::script::BoxLog()) {
      noticed |= line.find("Using Default Cut Data") != std::string::npos;
    }
    EXPECT_EQ(noticed, c.notice) << c.cut;
    // The accepted line gives 4 copies and the defaults may differ, so the check asks just for a
    // usable count.
    EXPECT_GE(record.copies, 1) << c.cut;
    EXPECT_EQ(record.smoothing, 369) << c.cut;
  }
}

TEST(PlotDialog, TheReloadMessageLoadsTheStoredDefaultsAgain) {
  TempBase base(Device("cut=0,0,0,0,0,0,2,0,0,0,1,369,372,0,0,0,0,0,0,0,10,0,0,0\n", kTools));
  CutData record{};
  std::string before, after;
  InDialog([&](HWND d) {
    before = ui::DlgItemText(d, kCutCopies);
    // The file is changed while the dialog is open, so the new numbers can reach the fields only
    // through the reload message.
    base.WriteDeviceIni(Device("cut=1,0,0,0,0,0,6,0,0,0,1,369,372,0,0,0,0,0,0,0,10,0,0,0\n", kTools));
    // SendMessage returns after the message has been handled, so the field can be read on the next
    // line.
    ui::SendMessage(d, kPlotReload, 0, 0);
    after = ui::DlgItemText(d, kCutCopies);
  });
  Do(Action::Click(IDOK));
  EXPECT_EQ(RunPlot(&record), 1);
  EXPECT_EQ(before, "2");
  EXPECT_EQ(after, "6");
  // Copies is the seventh number of the cut line and the tool is the first, so the second ini
  // gives 6 copies of tool 1, the punch.
  EXPECT_EQ(record.copies, 6);
  EXPECT_EQ(record.tool, 1);
  EXPECT_EQ(record.passes, 1);  // a tool that cuts in passes makes at least one
}

// Changes a field, a check box and the tool before cancelling, then compares both ini files with
// their contents from before the run.
TEST(PlotDialog, CancelWritesNothing) {
  TempBase base(Device("cut=0,0,0,0,0,0,2,0,0,0,1,369,372,0,0,0,0,0,0,0,10,0,0,0\n", kTools));
  std::string device = base.ReadDeviceIni(), application = base.Read("tesmira5.ini");
  CutData record{};
  Do(Action::Type(kCutCopies, "9"));
  Do(Action::Click(kCutMirror));
  Do(Action::Select(kCutTool, 1));
  Do(Action::Click(IDCANCEL));
  EXPECT_EQ(RunPlot(&record), 0);
  EXPECT_EQ(base.ReadDeviceIni(), device);
  EXPECT_EQ(base.Read("tesmira5.ini"), application);
}

TEST(PlotDialog, SaveDefaultThenCancelKeepsTheDefaults) {
  TempBase base(Device("", kTools));
  CutData record{};
  Do(Action::Type(kCutCopies, "7"));
  Do(Action::Click(kCutSaveDefault));
  Do(Action::Click(IDCANCEL));
  EXPECT_EQ(RunPlot(&record), 0);
  // Save Default has written the line before Cancel is clicked, so Cancel does not take it back.
  // The comma after the 7 makes the match cover the whole number, so 70 would not pass.
  EXPECT_NE(base.ReadDeviceIni().find("cut=0,0,0,0,0,0,7,"), std::string::npos);
}

TEST(PlotDialog, CancelledOptionDialogsLeaveTheirBoxesUnchecked) {
  TempBase base(Device("", kTools));
  CutData record{};
  bool sort = true, engrave = true, weed_enabled = false;
  Do(Action::Click(kCutSort));
  // The click on Sort opens a second modal dialog inside the first. Its steps must directly follow
  // that click, because the Plot dialog gets no further steps until the inner one closes.
  ui::script::Queue(Action::Click(IDCANCEL).In(kSortTemplate));
  Do(Action::Click(kCutEngrave));
  ui::script::Queue(Action::Click(IDCANCEL).In(kFillTemplate));
  InDialog([&](HWND d) {
    // Both boxes were clicked on, so finding them unchecked shows that the cancelled inner dialogs
    // took the checks off again.
    sort = ui::IsDlgButtonChecked(d, kCutSort);
    engrave = ui::IsDlgButtonChecked(d, kCutEngrave);
    weed_enabled = ui::IsWindowEnabled(ui::GetDlgItem(d, kCutWeedBorder));
  });
  Do(Action::Click(IDOK));
  EXPECT_EQ(RunPlot(&record), 1);
  EXPECT_FALSE(sort);
  EXPECT_FALSE(engrave);
  EXPECT_TRUE(weed_enabled);
  // Bit 0 is set in the flags of an accepted sort, so a clear bit means that no sort was chosen.
  EXPECT_EQ(record.sort_flags & 1, 0);
  EXPECT_EQ(record.fill_flags, 0);  // a cancelled Tool Path Options clears every flag
}

TEST(PlotDialog, AcceptedOptionDialogsSetTheirFlags) {
  TempBase base(Device("", kTools));
  CutData record{};
  bool weed_enabled = true;
  Do(Action::Click(kCutSort));
  // Vertical gives 0x05, which is 0x01 together with 0x04.
  ui::script::Queue(Action::Click(kSortVertical).In(kSortTemplate));
  ui::script::Queue(Action::Click(IDOK).In(kSortTemplate));
  Do(Action::Click(kCutEngrave));
  ui::script::Queue(Action::Click(kFillCutToolPaths).In(kFillTemplate));
  ui::script::Queue(Action::Click(kFillBridges).In(kFillTemplate));
  ui::script::Queue(Action::Click(IDOK).In(kFillTemplate));
  // Accepted tool path options disable the weed border box; in the cancelled case it stays
  // enabled.
  InDialog([&](HWND d) { weed_enabled = ui::IsWindowEnabled(ui::GetDlgItem(d, kCutWeedBorder)); });
  Do(Action::Click(IDOK));
  EXPECT_EQ(RunPlot(&record), 1);
  EXPECT_EQ(record.sort_flags, 0x05);
  // The default flags 0x00A check "Also cut contour paths" (0x002); 0x008 has
  // no control in the template and is dropped.
  EXPECT_EQ(record.fill_flags, 0x001 | 0x002 | 0x004 | 0x100 | 0x400);
  EXPECT_FALSE(weed_enabled);
}

TEST(PlotDialog, ChangingTheDeviceReloadsTheToolList) {
  TempBase base(Device("", kTools));
  // The second device has a single tool with a name of its own, so an old list that was kept or
  // added to would show in the comparison.
  base.Write("device1.ini", Device("", "Number Of Tools=1\nTool 1 Name=Router bit\nTool 1 Type=6\n"));
  // Replaces the application ini before the dialog opens, so that the device list has two entries
  // and starts on the first.
  base.Write("tesmira5.ini",
             "[plottersetup]\nNumberDevices=2\nDeviceUsed=0\nDevice0=device0.ini\nDevice1=device1.ini\n");
  CutData record{};
  std::vector<std::string> before, after;
  // Reads the names from the live list, so it must run inside a scripted step. Running it before
  // and after the device is chosen shows that the list is replaced rather than extended.
  auto tools = [](HWND d) {
    std::vector<std::string> names;
    HWND list = ui::GetDlgItem(d, kCutTool);
    int n = static_cast<int>(ui::SendDlgItemMessage(d, kCutTool, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) names.push_back(ui::ListItemText(list, i));
    return names;
  };
  InDialog([&](HWND d) { before = tools(d); });
  Do(Action::Select(kCutDevice, 1));
  InDialog([&](HWND d) { after = tools(d); });
  Do(Action::Click(IDOK));
  EXPECT_EQ(RunPlot(&record), 1);
  EXPECT_EQ(before, (std::vector<std::string>{"Knife", "Punch", "Table"}));
  EXPECT_EQ(after, (std::vector<std::string>{"Router bit"}));
  EXPECT_NE(base.Read("tesmira5.ini").find("DeviceUsed=1"), std::string::npos);
}

// The typed value lies less than one step from the limit, or on it, so a full step has to be cut
// short. For example, 359.5 plus 1 would be 360.5 and stops at 360.000, and 0.5 minus 1 would be
// negative and stops at 1.000.
TEST(PlotDialog, SpinsStepWithinTheRangesOfTheTool) {
  struct Case {
    int tool, field, spin, code;
    const char* typed;
    const char* shown;
  } cases[] = {
      {2, kCutDash, kCutDashSpin, SB_LINEUP, "359.5", "360.000"},  // turntable: 0..360
      {0, kCutDash, kCutDashSpin, SB_LINEUP, "99.5", "100.000"},   // 0..100
      {2, kCutBlank, kCutBlankSpin, SB_LINEDOWN, "0.5", "1.000"},  // turntable: 1..1000
      {0, kCutCopies, kCutCopiesSpin, SB_LINEUP, "100", "100"},
      {0, kCutXMove, kCutXMoveSpin, SB_LINEDOWN, "-99.5", "-100.000"},
  };
  for (const Case& c : cases) {
    TempBase base(Device("cut=0,1,100,100,0,0,1,0,0,0,1,369,372,0,0,0,0,0,0,0,10,0,0,0\n", kTools));
    CutData record{};
    std::string shown;
    Do(Action::Select(kCutTool, c.tool));
    // The order matters: the tool sets the range, the typed value gives the start and the scroll
    // then moves it.
    Do(Action::Type(c.field, c.typed));
    Do(Action::Scroll(c.spin, c.code));
    InDialog([&](HWND d) { shown = ui::DlgItemText(d, c.field); });
    Do(Action::Click(IDCANCEL));
    RunPlot(&record);
    EXPECT_EQ(shown, c.shown) << c.tool << " " << c.field;
  }
}

// The stack is the page width plus one space, divided by the object plus one space and rounded
// down: 15500 / 3500 is 4.4, so 4. It does not exceed the number of copies and does not fall below
// 1, even when the move lies beyond the page.
TEST(StackMaximum, CopiesPerStackAcrossThePage) {
  struct Case {
    int32_t copies, stack, weed, y_space, y_move, object, overlap, margin, page_width, expected;
  } cases[] = {
      {10, 1, 0, 500, 0, 3000, 0, 0, 15000, 4},    // (500 + 15000) / 3500
      {10, 1, 1, 500, 0, 3000, 0, 250, 15000, 3},  // weed margin on both sides: 15500 / 4000
      {10, 0, 0, 500, 0, 3000, 0, 0, 15000, 1},    // stacking off
      {1, 1, 0, 500, 0, 3000, 0, 0, 15000, 1},     // one copy
      {10, 1, 0, 0, 0, 0, 0, 0, 15000, 1},         // nothing to cut
      {10, 1, 0, 0, 0, 1000, 0, 0, 15000, 10},     // lowered to the copies
      {10, 1, 0, 0, 20000, 1000, 0, 0, 15000, 1},  // moved off the page
  };
  for (const Case& c : cases) {
    // Starts from the defaults so that the fields a case does not list hold ordinary values.
    CutData r = DefaultCutData();
    r.copies = c.copies;
    r.stack = c.stack;
    r.weed_border = c.weed;
    r.y_space = c.y_space;
    r.y_move = c.y_move;
    EXPECT_EQ(StackMaximum(r, c.object, c.overlap, c.margin, c.page_width), c.expected) << c.object << " " << c.y_move;
  }
}

// An active sort has 0x01 set. Horizontal adds 0x02, vertical 0x04 and nearest 0x40, while tool
// diameter adds 0x10 and paragraphs 0x20. Database order alone gives 0, but with one of those two
// options it becomes 0x01 and 0x08 plus the option, as in 0x29. Vertical with both options is 0x05
// + 0x10 + 0x20 = 0x35.
TEST(SortDialog, ChoicesGiveTheSortFlags) {
  struct Case {
    int radio;
    bool diameter, paragraphs;
    int32_t flags;
  } cases[] = {
      {kSortHorizontal, false, false, 0x03}, {kSortVertical, false, false, 0x05},
      {kSortNearest, false, false, 0x41},    {kSortDatabase, false, false, 0x00},
      {kSortDatabase, false, true, 0x29},    {kSortDatabase, true, false, 0x19},
      {kSortVertical, true, true, 0x35},
  };
  for (const Case& c : cases) EXPECT_EQ(SortFlagsOf(c.radio, c.diameter, c.paragraphs), c.flags) << c.radio;
}

// The flags 0x07 hold both the horizontal and the vertical bit, and the dialog opens on vertical,
// so vertical is preferred. Cancel leaves the flags as they were, including this mixed value.
TEST(SortDialog, OpensOnTheRecordsChoice) {
  TempBase base("");
  struct Case {
    int32_t flags;
    int checked;
  } cases[] = {{0x07, kSortVertical}, {0x41, kSortNearest}, {0x03, kSortHorizontal}, {0x00, kSortDatabase}};
  for (const Case& c : cases) {
    CutData record = DefaultCutData();
    record.sort_flags = c.flags;
    int checked = 0;
    bool diameter_shown = true;
    ui::script::Queue(Action::Call([&] {
      HWND d = ui::ActiveModalDialog();
      // Asks the four buttons in turn and keeps the number of the checked one. The 0 it starts
      // from would remain if none were checked.
      for (int id : {kSortNearest, kSortHorizontal, kSortVertical, kSortDatabase})
        if (ui::IsDlgButtonChecked(d, id)) checked = id;
      diameter_shown = ui::IsWindowVisible(ui::GetDlgItem(d, kSortToolDiameter));
    }).In(kSortTemplate));
    ui::script::Queue(Action::Click(IDCANCEL).In(kSortTemplate));
    EXPECT_EQ(RunSortDialog(nullptr, &record), 0);
    EXPECT_EQ(checked, c.checked) << c.flags;
    EXPECT_FALSE(diameter_shown);
    EXPECT_EQ(record.sort_flags, c.flags);
  }
}

TEST(FillDialog, DefaultToolPathGivesItsFlags) {
  TempBase base("");
  CutData record = DefaultCutData();
  // This flag is not part of the result below, so its absence shows that the old flags are
  // replaced and not merged with the new ones.
  record.fill_flags = 0x004;
  bool preview_enabled = true;
  ui::script::Queue(Action::Call([&] {
    // Read before the default tool path is chosen, while Preview is still disabled; the script
    // clicks Preview after that choice.
    preview_enabled = ui::IsWindowEnabled(ui::GetDlgItem(ui::ActiveModalDialog(), kFillPreview));
  }).In(kFillTemplate));
  ui::script::Queue(Action::Click(kFillDefaultToolPath).In(kFillTemplate));
  ui::script::Queue(Action::Click(kFillEditDefault).In(kFillTemplate));  // the engraving parameters, cancelled
  // The inner dialog is addressed by its template name. It has to be closed here, or the following
  // clicks could not reach the tool path dialog.
  ui::script::Queue(Action::Click(IDCANCEL).In("ENGRAVING"));
  ui::script::Queue(Action::Click(kFillPreview).In(kFillTemplate));
  ui::script::Queue(Action::Click(kFillNoWeedBorders).In(kFillTemplate));
  ui::script::Queue(Action::Click(IDOK).In(kFillTemplate));
  ui::script::ClearLog();
  EXPECT_EQ(RunFillDialog(nullptr, &record), 1);
  bool routing_opened = false;
  // IDCANCEL is 2, so this log line appears only if the engraving dialog opened and took the
  // click. The flags alone would not show that.
  for (const std::string& line : ui::script::Log()) routing_opened |= line == "script: click 2 in ENGRAVING";
  EXPECT_TRUE(routing_opened);
  EXPECT_FALSE(preview_enabled);
  EXPECT_EQ(record.fill_flags, 0x001 | 0x040 | 0x080 | 0x010);
}

}  // namespace
