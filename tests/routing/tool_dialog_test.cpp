// The TOOLS dialog driven by the scripted user: what it shows, editing the
// working tool (the angle types keep height and angle consistent), Add,
// Change and Delete, OK writing the library and Cancel writing nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/drawing.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/window.h"
#include "resources/tools.h"
#include "routing/tool_dialog.h"
#include "support/tool_base.h"

namespace {

using namespace resources;
using ui::script::Action;

// Units 301: lengths show in millimetres with 4 decimals.
constexpr const char* kLibrary =
    "[Preferences]\nUnits=301\n"
    "[Tools]\nTools=3\nCurrentTool=2\n"
    "T1=  0 10 0  0.635 1.27 0 0,End Mill 1/4\n"
    "T2=  7 11 2  1.27 0.635 0 90,V-Bit 1/2\n"
    "T3=  0 17 0  0.175 0.1516 0.02 60,Engraver\n";

void InDialog(std::function<void(HWND)> fn) {
  ui::script::Queue(Action::Call([fn] { fn(ui::ActiveModalDialog()); }).In(kToolsTemplate));
}
void Do(Action a) { ui::script::Queue(a.In(kToolsTemplate)); }

bool Visible(HWND d, int id) { return ui::IsWindowVisible(ui::GetDlgItem(d, id)); }
bool Enabled(HWND d, int id) { return ui::IsWindowEnabled(ui::GetDlgItem(d, id)); }
int Count(HWND d) { return static_cast<int>(ui::SendDlgItemMessage(d, kToolList, LB_GETCOUNT, 0, 0)); }
int Selection(HWND d) { return static_cast<int>(ui::SendDlgItemMessage(d, kToolList, LB_GETCURSEL, 0, 0)); }

TEST(ToolDialog, OpensOnTheCurrentToolWithTheFieldsItsTypeUses) {
  ToolBase base(kLibrary);
  std::string d1, h2, label, name, type;
  bool d2_shown = true, turret_shown = true, change = false;
  int count = 0, selection = -1;
  std::vector<std::string> paint;
  InDialog([&](HWND d) {
    count = Count(d);
    selection = Selection(d);
    d1 = ui::DlgItemText(d, kToolD1);
    h2 = ui::DlgItemText(d, kToolH2);
    label = ui::DlgItemText(d, kToolH2 + kToolLabelOffset);
    name = ui::DlgItemText(d, kToolName);
    type = ui::ListItemText(ui::GetDlgItem(d, kToolTypeList),
                            static_cast<int>(ui::SendDlgItemMessage(d, kToolTypeList, CB_GETCURSEL, 0, 0)));
    d2_shown = Visible(d, kToolD2);
    turret_shown = Visible(d, kToolTurret);
    change = Enabled(d, kToolChange);
    ui::UpdateWindow(ui::GetDlgItem(d, kToolPicture));
    paint = ui::PaintLog(ui::GetDlgItem(d, kToolPicture));
  });
  Do(Action::Click(IDCANCEL));
  EXPECT_EQ(RunToolDialog(nullptr), 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(selection, 1);
  EXPECT_EQ(d1, "12.7000");
  EXPECT_EQ(h2, "90");
  EXPECT_EQ(label, "A:");
  EXPECT_EQ(name, "V-Bit 1/2");
  EXPECT_EQ(type, "V-Bit");
  EXPECT_FALSE(d2_shown);
  EXPECT_FALSE(turret_shown);
  EXPECT_TRUE(change);
  ASSERT_FALSE(paint.empty());
  EXPECT_EQ(paint[1].rfind("polygon TOOL11 ", 0), 0u) << paint[1];
}

TEST(ToolDialog, AngleAndHeightFollowEachOther) {
  struct Case {
    int tool;                 // list position
    int type_position;        // -1 keeps the type
    int field;
    std::string typed;
    int scroll;               // 0 typed, else SB_LINEUP / SB_LINEDOWN count sign
    std::string h1, h2;       // shown afterwards
  } cases[] = {
      {1, 1, kToolH2, "60", 0, "10.9985", "60"},        // conical: H1 = 0.635 / tan 30
      {1, 1, kToolH1, "6.35", 0, "6.3500", "90"},       // the angle from D1 and H1
      {2, -1, kToolH2, "", 0, "1.5160", "30"},          // the engraver shows half its angle
      {2, -1, kToolH2, "45", 0, "0.7750", "45"},        // and stores twice what is typed
      {1, -1, kToolD1, "20", 0, "10.0000", "115"},      // V-bit: D1 sets H1 to half of it
      {0, -1, kToolD1, "", 1, "12.7000", ""},           // end mill: a step of 0.1 mm
      {0, -1, kToolH1, "0", 0, "0.0100", ""},           // held at 0.001 cm
  };
  for (const Case& c : cases) {
    ToolBase base(kLibrary);
    std::string h1, h2, d1;
    Do(Action::Select(kToolList, c.tool));
    if (c.type_position >= 0) Do(Action::Select(kToolTypeList, c.type_position + 1));
    if (c.scroll != 0) {
      Do(Action::Scroll(c.field + kToolBarOffset, SB_LINEUP));
    } else if (!c.typed.empty()) {
      Do(Action::Type(c.field, c.typed));
      Do(Action::Type(kToolName, "moved on"));  // leaving the field re-reads it
    }
    InDialog([&](HWND d) {
      h1 = ui::DlgItemText(d, kToolH1);
      h2 = ui::DlgItemText(d, kToolH2);
      d1 = ui::DlgItemText(d, kToolD1);
    });
    Do(Action::Click(IDCANCEL));
    RunToolDialog(nullptr);
    EXPECT_EQ(h1, c.h1) << c.field << " " << c.typed;
    if (!c.h2.empty()) {
      EXPECT_EQ(h2, c.h2) << c.field << " " << c.typed;
    }
    if (c.scroll != 0) {
      EXPECT_EQ(d1, "6.4500");
    }
  }
}

TEST(ToolDialog, ChangeAddAndDeleteAreWrittenOnOk) {
  ToolBase base(kLibrary);
  Do(Action::Select(kToolList, 0));
  Do(Action::Type(kToolName, "Mill, 6 mm"));
  Do(Action::Type(kToolD1, "6"));
  Do(Action::Click(kToolChange));
  Do(Action::Select(kToolList, 1));
  Do(Action::Select(kToolTypeList, 3));  // double conical: the defaults, the name stays
  Do(Action::Type(kToolName, "Double"));
  Do(Action::Click(kToolAdd));           // inserted as tool 3
  std::string name_after_add;
  int selection = -1;
  InDialog([&](HWND d) {
    name_after_add = ui::ListItemText(ui::GetDlgItem(d, kToolList), 2);
    selection = Selection(d);
  });
  Do(Action::Select(kToolList, 3));      // the engraver, now tool 4
  Do(Action::Click(kToolDelete));
  Do(Action::Click(IDOK));
  EXPECT_EQ(RunToolDialog(nullptr), 1);
  EXPECT_EQ(name_after_add, "Double");
  EXPECT_EQ(selection, 2);
  EXPECT_EQ(base.Value("Tools", "Tools"), "3");
  EXPECT_EQ(base.Value("Tools", "CurrentTool"), "3");  // the new last tool
  EXPECT_EQ(base.Value("Tools", "T1"), "0 10 0  0.6 1.27 0 0,Mill");
  EXPECT_EQ(base.Value("Tools", "T2"), "7 11 2  1.27 0.635 0 90,V-Bit 1/2");
  EXPECT_EQ(base.Value("Tools", "T3"), "7 13 2  1.27 0.635 0.635 0.3175,Double");
}

TEST(ToolDialog, CancelWritesNothing) {
  ToolBase base(kLibrary);
  const std::string before = base.ReadApplicationIni();
  Do(Action::Select(kToolList, 0));
  Do(Action::Type(kToolName, "Renamed"));
  Do(Action::Click(kToolChange));
  Do(Action::Click(kToolAdd));
  Do(Action::Click(kToolDelete));
  Do(Action::Click(IDCANCEL));
  EXPECT_EQ(RunToolDialog(nullptr), 0);
  EXPECT_EQ(base.ReadApplicationIni(), before);
}

TEST(ToolDialog, DeletingDownToAnEmptyLibrary) {
  ToolBase base("[Tools]\nTools=2\nCurrentTool=2\nT1= 0 10 0 1 1 0 0,A\nT2= 0 10 0 2 2 0 0,B\n");
  int after_first = -1, after_second = -1;
  bool change = true, del = true;
  Do(Action::Click(kToolDelete));  // the last tool: the new last is selected
  InDialog([&](HWND d) { after_first = Selection(d); });
  Do(Action::Click(kToolDelete));  // the only tool: nothing is selected
  InDialog([&](HWND d) {
    after_second = Selection(d);
    change = Enabled(d, kToolChange);
    del = Enabled(d, kToolDelete);
  });
  Do(Action::Click(kToolAdd));     // needs a selected tool: does nothing
  Do(Action::Click(IDOK));
  EXPECT_EQ(RunToolDialog(nullptr), 1);
  EXPECT_EQ(after_first, 0);
  EXPECT_EQ(after_second, -1);
  EXPECT_FALSE(change);
  EXPECT_FALSE(del);
  EXPECT_EQ(base.Value("Tools", "Tools"), "0");
  EXPECT_EQ(base.Value("Tools", "CurrentTool"), "0");
}

}  // namespace
