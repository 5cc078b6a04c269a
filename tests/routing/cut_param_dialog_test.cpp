// The cut parameters dialog driven by the scripted user: the four linked
// fields after a change of each, the steps, OK storing the job values and
// writing the record back, Cancel and the drill-point use without a record.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/window.h"
#include "resources/cut_param.h"
#include "routing/cut_param_dialog.h"
#include "support/tool_base.h"

namespace {

using namespace resources;
using ui::script::Action;

// Millimetres with 4 decimals; tool 1 cuts 12.7 mm per pass at most.
constexpr const char* kLibrary =
    "[Preferences]\nUnits=301\n"
    "[Tools]\nTools=2\nCurrentTool=2\n"
    "T1=  0 10 0  0.635 1.27 0 0,End Mill\n"
    "T2=  0 11 0  1.27 0.635 0 90,V-Bit\n"
    "DefaultTool=  0.2 0 0 0  0.5\n";

ToolDef EndMill(float depth, float per_pass) {
  ToolDef def{};
  def.tool = ToolData{0, 10, 0, 0.635f, 1.27f, 0.0f, 0.0f};
  def.Depth = depth;
  def.DepthPerPass = per_pass;
  return def;
}

struct Fields {
  std::string depth, per_pass, last, passes;
};

void ReadFields(Fields* f) {
  ui::script::Queue(Action::Call([f] {
                      HWND d = ui::ActiveModalDialog();
                      f->depth = ui::DlgItemText(d, kCutDepth);
                      f->per_pass = ui::DlgItemText(d, kCutPerPass);
                      f->last = ui::DlgItemText(d, kCutLastPass);
                      f->passes = ui::DlgItemText(d, kCutPasses);
                    }).In(kCutParamTemplate));
}

// The user moves on to the Cancel button: the field loses the focus.
void LeaveField() {
  ui::script::Queue(Action::Call([] {
                      HWND d = ui::ActiveModalDialog();
                      ui::SetFocus(ui::GetDlgItem(d, IDCANCEL));
                    }).In(kCutParamTemplate));
}

int BarOf(int field) {
  switch (field) {
    case kCutDepth: return kCutDepthBar;
    case kCutPerPass: return kCutPerPassBar;
    case kCutLastPass: return kCutLastPassBar;
    default: return kCutPassesBar;
  }
}

TEST(CutParamDialog, TheFourFieldsStayConsistent) {
  struct Case {
    float depth, per_pass;  // cm, the record
    int field;              // 0 only opens
    std::string typed;      // "" steps the field up once
    Fields shown;
  } cases[] = {
      {1.0f, 0.3f, 0, "", {"10.0000", "3.0000", "1.0000", "4"}},
      {0.9f, 0.3f, 0, "", {"9.0000", "3.0000", "3.0000", "3"}},
      {1.0f, 0.3f, kCutDepth, "5", {"5.0000", "12.7000", "5.0000", "1"}},   // per pass back to the most
      {1.0f, 0.3f, kCutPerPass, "2.5", {"10.0000", "2.5000", "2.5000", "4"}},
      {1.0f, 1.0f, kCutLastPass, "8", {"10.0000", "5.0000", "5.0000", "2"}},  // half the depth at most
      {1.0f, 0.3f, kCutPasses, "3", {"10.0000", "3.3333", "3.3333", "3"}},
      {1.0f, 0.3f, kCutDepth, "", {"10.1000", "12.7000", "10.1000", "1"}},  // a step of 0.01 cm
      {1.0f, 0.3f, kCutPasses, "", {"10.0000", "2.0000", "2.0000", "5"}},
      {1.0f, 0.0f, kCutPerPass, "0", {"10.0000", "0.0000", "10.0000", "1"}},  // no division by zero
  };
  for (const Case& c : cases) {
    ToolBase base(kLibrary);
    ToolDef def = EndMill(c.depth, c.per_pass);
    if (c.field != 0 && !c.typed.empty()) {
      ui::script::Queue(Action::Type(c.field, c.typed).In(kCutParamTemplate));
      LeaveField();
    } else if (c.field != 0) {
      ui::script::Queue(Action::Scroll(BarOf(c.field), SB_LINEUP).In(kCutParamTemplate));
    }
    Fields f;
    ReadFields(&f);
    ui::script::Queue(Action::Click(IDCANCEL).In(kCutParamTemplate));
    EXPECT_EQ(RunCutParamDialog(nullptr, &def), 0);
    std::string label = std::to_string(c.field) + " " + c.typed;
    EXPECT_EQ(f.depth, c.shown.depth) << label;
    EXPECT_EQ(f.per_pass, c.shown.per_pass) << label;
    EXPECT_EQ(f.last, c.shown.last) << label;
    EXPECT_EQ(f.passes, c.shown.passes) << label;
    EXPECT_FLOAT_EQ(def.Depth, c.depth) << "Cancel leaves the record alone";
  }
}

TEST(CutParamDialog, OkStoresTheJobValuesAndWritesTheRecordBack) {
  ToolBase base(kLibrary);
  ToolDef def = EndMill(1.0f, 0.3f);
  def.Aux3 = 500;
  ui::script::Queue(Action::Type(kCutPerPass, "4").In(kCutParamTemplate));
  ui::script::Queue(Action::Click(IDOK).In(kCutParamTemplate));
  EXPECT_EQ(RunCutParamDialog(nullptr, &def), IDOK);
  EXPECT_FLOAT_EQ(def.DepthPerPass, 0.4f);
  EXPECT_FLOAT_EQ(def.Depth, 1.0f);
  EXPECT_EQ(base.Value("Tools", "CurrentTool"), "1");  // the record's tool, found in the library
  EXPECT_EQ(base.Value("Tools", "DefaultTool"), "0.4 0 0 500  1");
}

TEST(CutParamDialog, ATypedDepthBeyondItsRangeIsHeldThereWithANotice) {
  ToolBase base(kLibrary);
  ToolDef def = EndMill(1.0f, 0.3f);
  ui::script::Queue(Action::Type(kCutDepth, "250").In(kCutParamTemplate));
  ui::script::Queue(Action::Click(IDOK).In(kCutParamTemplate));
  EXPECT_EQ(RunCutParamDialog(nullptr, &def), IDOK);
  EXPECT_FLOAT_EQ(def.Depth, 10.0f);
  ASSERT_EQ(ui::script::BoxLog().size(), 1u);
  EXPECT_NE(ui::script::BoxLog()[0].find("Resetting value to range limit."), std::string::npos);
}

TEST(CutParamDialog, WithoutARecordItRunsOnTheCurrentTool) {
  ToolBase base(kLibrary);
  std::string caption;
  Fields f;
  ui::script::Queue(Action::Call([&] { caption = ui::WindowText(ui::ActiveModalDialog()); }).In(kCutParamTemplate));
  ReadFields(&f);
  ui::script::Queue(Action::Click(IDOK).In(kCutParamTemplate));
  EXPECT_EQ(RunCutParamDialog(nullptr, nullptr), IDOK);
  EXPECT_EQ(caption, "Drill Point Parameters");
  EXPECT_EQ(f.depth, "5.0000");     // the saved job values of the V-bit
  EXPECT_EQ(f.per_pass, "2.0000");
  EXPECT_EQ(f.passes, "3");
  EXPECT_EQ(base.Value("Tools", "CurrentTool"), "2");
}

}  // namespace
