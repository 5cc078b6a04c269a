// The routing parameters: the stored form per job kind, the template each
// kind opens, the colour layer's record, the layout that follows the fill
// style and the percentages of the tool diameter.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "host/host.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/window.h"
#include "resources/rout.h"
#include "routing/rout_data.h"
#include "tesout/dialogs.h"
#include "support/tool_base.h"

namespace {

using namespace resources;
using ui::script::Action;

constexpr const char* kLibrary =
    "[Preferences]\nUnits=301\n"
    "[Tools]\nTools=2\nCurrentTool=1\n"
    "T1=  0 10 0  0.635 1.27 0 0,End Mill\n"
    "T2=  0 11 0  1.27 0.635 0 90,V-Bit\n"
    "DefaultTool=  0.2 0 0 0  0.5\n";

// Queues fn to run against whichever dialog is open when the scripted user gets there. It must be
// queued before the closing click, and locals it captures by reference must outlive the
// RoutingDialog call.
void InActive(std::function<void(HWND)> fn) {
  ui::script::Queue(Action::Call([fn] { fn(ui::ActiveModalDialog()); }));
}

TEST(RoutData, AbsentShortOrMalformedValuesGiveTheDefaults) {
  // The full form has 18 values. The last three entries have that many but carry a number that
  // must be refused: nan, a hexadecimal float and one that overflows a double.
  const char* stored[] = {
      nullptr, "", "1,2,3", "2,0,3,2,1,0,1,0,1,0.5,0.1,0.2,0.05,45,0.3,0.2,0",       // 17 values
      "2,0,3,2,1,0,1,0,1,nan,0.1,0.2,0.05,45,0.3,0.2,0,0.1", "2,0,3,2,1,0,1,0,1,0x1p1,0.1,0.2,0.05,45,0.3,0.2,0,0.1",
      "2,0,3,2,1,0,1,0,1,1e999,0.1,0.2,0.05,45,0.3,0.2,0,0.1",
  };
  for (const char* value : stored) {
    std::string ini = std::string(kLibrary) + "[setup]\n" + (value != nullptr ? std::string("ROUT_FILL=") + value + "\n" : "");
    ToolBase base(ini);
    RoutingRecord r;
    // Filling the record with junk shows that the defaults are really written; a zeroed record
    // would hide a field that was skipped.
    std::memset(&r, 0x55, sizeof r);
    EXPECT_EQ(LoadRoutData(&r, "ROUT_FILL"), 1);
    // The default diameter is D1 of the current tool, the end mill.
    EXPECT_DOUBLE_EQ(r.tool_diameter, 0.635) << (value ? value : "absent");
    EXPECT_EQ(r.optimise, 1);
    EXPECT_EQ(r.layer, 1);
    EXPECT_EQ(r.fill_style, 0);
    EXPECT_DOUBLE_EQ(r.depth, 0);
    EXPECT_EQ(r.tool.tool.Type, 10);  // the current tool with the saved job values
    EXPECT_FLOAT_EQ(r.tool.Depth, 0.5f);
  }
}

TEST(RoutData, TheStoredFormCarriesEveryStoredField) {
  ToolBase base(kLibrary);
  RoutingRecord r{};
  r.layer = 3; r.cascade_count = 2; r.fill_style = 5; r.offset_mode = 3; r.inlay = 1; r.direction = 1;
  r.cleanup_on = 1; r.optimise = 0; r.lead_in_on = 1; r.tool_diameter = 0.3175; r.gap = -0.05;
  r.fill_overlap = 0.1; r.cleanup_amount = 0.02; r.fill_angle = 30; r.depth = 0.25; r.lead_in = 0.4;
  r.flange_on = 1; r.flange_depth = 0.125;
  ASSERT_NE(WriteRoutData(&r, "ROUT_MALE"), 0);
  // The order of the fields is the saved format: changing it would make values already in an ini
  // load into the wrong fields. Lengths and the angle carry six decimals.
  EXPECT_EQ(base.Value("setup", "ROUT_MALE"),
            "3,2,5,3,1,1,1,0,1,0.317500,-0.050000,0.100000,0.020000,30.000000,0.250000,0.400000,1,0.125000");
  RoutingRecord back;
  LoadRoutData(&back, "ROUT_MALE");
  // The tool is not among the 18 stored values; loading takes it from the library. Copying it
  // across lets the comparison below cover the rest.
  r.tool = back.tool;
  // A bytewise comparison, which relies on the load setting every byte of back, declared without
  // an initialiser.
  EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0);
  RoutingRecord other;
  // Nothing is stored under this key, so the diameter is the end mill's again and not the 0.3175
  // just written.
  LoadRoutData(&other, "ROUT_FEMALE");  // each kind keeps its own
  EXPECT_DOUBLE_EQ(other.tool_diameter, 0.635);
}

TEST(RoutingDialog, EachKindOpensItsTemplate) {
  struct Case {
    int32_t kind;
    const char* caption;
  } cases[] = {
      {kRoutingKindMale, "Routing: Male"},         {kRoutingKindFemale, "Routing: Female"},
      {kRoutingKindOnline, "Routing: Online"},     {kRoutingKindFill, "Routing: Fill"},
      {kRoutingKind3dMulti, "Routing: 3-D Multi-Pass"}, {kRoutingKind3dMultiToo, "Routing: 3-D Multi-Pass"},
      {kRoutingKindDrillPoint, "Drill Point Parameters"}, {0, "Engraving"}, {0x12345, "Engraving"},
  };
  // The last two kinds are not known ones and fall back to the engraving template. No record is
  // passed, which each kind has to accept.
  for (const Case& c : cases) {
    ToolBase base(kLibrary);
    std::string caption;
    InActive([&](HWND d) { caption = ui::WindowText(d); });
    ui::script::Queue(Action::Click(IDCANCEL));
    EXPECT_EQ(RoutingDialog(nullptr, nullptr, c.kind), 0) << c.caption;
    EXPECT_EQ(caption, c.caption);
  }
}

TEST(RoutingDialog, OkStoresTheKindsParametersAndTheLayersRecord) {
  ToolBase base(kLibrary);
  RoutingRecord layer{};
  // The object width is twice this depth on entry. OK later overwrites the same field with the
  // cutting depth, 0.3175.
  layer.tool.Depth = 1.0f;  // an object 2 cm wide
  std::string max_depth, offset_checked;
  ui::script::Queue(Action::Select(kRoutToolList, 1).In("ROUT_FEMALE"));  // the V-bit
  ui::script::Queue(Action::Type(kRoutDepth, "3.175").In("ROUT_FEMALE"));
  // Typing here also moves the focus off the depth field, so the depth is taken over before the
  // dialog is read.
  ui::script::Queue(Action::Type(kRoutGap, "-1").In("ROUT_FEMALE"));
  InActive([&](HWND d) {
    max_depth = ui::DlgItemText(d, kRoutMaxDepth);
    offset_checked = ui::IsDlgButtonChecked(d, kRoutInside) == BST_CHECKED ? "inside" : "?";
  });
  ui::script::Queue(Action::Click(IDOK).In("ROUT_FEMALE"));
  EXPECT_EQ(RoutingDialog(nullptr, &layer, kRoutingKindFemale), IDOK);
  EXPECT_EQ(offset_checked, "inside");
  // That gives 1 cm, shown as 10 mm.
  EXPECT_EQ(max_depth, "10.0000");  // H1 x (object width - D2) / (D1 - D2) = 0.635 x 2 / 1.27 cm
  EXPECT_EQ(layer.offset_mode, 3);
  EXPECT_DOUBLE_EQ(layer.depth, 0.3175);
  // The width grows evenly up the cone: 1.27 x 0.3175 / 0.635 = 0.635 cm.
  EXPECT_NEAR(layer.tool_diameter, 0.635, 1e-6);  // the V-bit's width at that depth
  EXPECT_DOUBLE_EQ(layer.gap, -0.1);
  EXPECT_EQ(layer.tool.tool.Type, 11);
  EXPECT_FLOAT_EQ(layer.tool.Depth, 0.3175f);
  // Layer 1, no cascades, fill style 0 and offset mode 3, the inside offset.
  EXPECT_EQ(base.Value("setup", "ROUT_FEMALE").substr(0, 8), "1,0,0,3,");
  EXPECT_EQ(base.Value("setup", "ROUT_MALE"), "");
  // List positions count from 0 and tools from 1, so position 1 makes tool 2 the current one.
  EXPECT_EQ(base.Value("Tools", "CurrentTool"), "2");

  RoutingRecord untouched{};
  untouched.layer = 9;
  ui::script::Queue(Action::Click(IDCANCEL));
  // Cancel returns 0 and leaves the caller's record as it was.
  EXPECT_EQ(RoutingDialog(nullptr, &untouched, kRoutingKindFemale), 0);
  EXPECT_EQ(untouched.layer, 9);
}

TEST(RoutingDialog, TheFillStyleLaysOutTheAngleAndTheOptimiseBox) {
  struct Case {
    int style;
    bool optimise_shown, angle_shown;
    // Null where the box is hidden, and its text is then not checked.
    const char* optimise_text;
  } cases[] = {
      {0, false, false, nullptr},
      {3, true, false, "Optimized spiral fill"},
      {1, true, true, "Optimize for nose cone"},
  };
  ToolBase base(kLibrary);
  for (const Case& c : cases) {
    bool optimise = false, angle = false;
    std::string text;
    ui::script::Queue(Action::Select(kRoutStyleList, c.style).In("ROUT_FILL"));
    // Read after the style is selected and before Cancel, while the controls still exist.
    InActive([&](HWND d) {
      optimise = ui::IsWindowVisible(ui::GetDlgItem(d, kRoutOptimise));
      angle = ui::IsWindowVisible(ui::GetDlgItem(d, kRoutFillAngle));
      text = ui::DlgItemText(d, kRoutOptimise);
    });
    ui::script::Queue(Action::Click(IDCANCEL));
    RoutingDialog(nullptr, nullptr, kRoutingKindFill);
    EXPECT_EQ(optimise, c.optimise_shown) << c.style;
    EXPECT_EQ(angle, c.angle_shown) << c.style;
    if (c.optimise_text != nullptr) {
      EXPECT_EQ(text, c.optimise_text) << c.style;
    }
  }
}

TEST(RoutingDialog, PercentagesAreOfTheToolDiameter) {
  ToolBase base(kLibrary);
  std::string overlap_percent, cleanup_percent, tiny;
  ui::script::Queue(Action::Type(kRoutFillOverlap, "3.175").In("ROUT_FILL"));  // half the end mill
  ui::script::Queue(Action::Type(kRoutCleanupPercent, "10").In("ROUT_FILL"));
  // Leaving the percentage field turns the percentage into a length; without this step the reading
  // below could come too early.
  ui::script::Queue(Action::Type(kRoutGap, "0").In("ROUT_FILL"));
  InActive([&](HWND d) {
    overlap_percent = ui::DlgItemText(d, kRoutOverlapPercent);
    cleanup_percent = ui::DlgItemText(d, kRoutCleanup);
  });
  // At so small a diameter the lead-in percentage shows dashes instead of a number.
  ui::script::Queue(Action::Type(kRoutToolDiameter, "0.001").In("ROUT_FILL"));
  ui::script::Queue(Action::Type(kRoutGap, "0").In("ROUT_FILL"));
  InActive([&](HWND d) { tiny = ui::DlgItemText(d, kRoutLeadInPercent); });
  ui::script::Queue(Action::Click(IDCANCEL));
  RoutingDialog(nullptr, nullptr, kRoutingKindFill);
  EXPECT_EQ(overlap_percent, "50");
  EXPECT_EQ(cleanup_percent, "0.6350");  // 10 % of 6.35 mm
  EXPECT_EQ(tiny, "--");
}

}  // namespace

namespace {

// Stands in for the host's palette query; five entries give the layer list four items.
int TES_API FivePaletteEntries() { return 5; }

TEST(RoutingDialog, InLayerModeTheLayerListPicksTheRecordsLayer) {
  ToolBase base(kLibrary);
  // Copies the services ToolBase has just opened and replaces one entry, so the others keep
  // working. Doing this before ToolBase exists would miss its host.
  TesHostServices services = host::Services();
  services.GetPaletteSize = FivePaletteEntries;
  host::Install(&services);
  RoutingRecord layer{};
  int items = -1, selected = -1;
  InActive([&](HWND d) {
    items = static_cast<int>(ui::SendDlgItemMessage(d, kRoutLayerList, CB_GETCOUNT, 0, 0));
    selected = static_cast<int>(ui::SendDlgItemMessage(d, kRoutLayerList, CB_GETCURSEL, 0, 0));
  });
  ui::script::Queue(Action::Select(kRoutLayerList, 2).In("ROUT_FILL"));
  ui::script::Queue(Action::Click(IDOK).In("ROUT_FILL"));
  EXPECT_EQ(RoutingDialog(nullptr, &layer, kRoutingKindFill), IDOK);
  EXPECT_EQ(items, 4);     // layers 0 .. palette size - 2
  EXPECT_EQ(selected, 0);  // the stored layer 1
  // Position 2 is layer 3: the list starts at layer 1, so a layer is its position plus one.
  EXPECT_EQ(layer.layer, 3);
  // A fill stores offset mode 4, as the female kind above stores 3.
  EXPECT_EQ(layer.offset_mode, 4);
}

TEST(RoutingDialog, ATypedPercentageTheLengthCannotTakeIsResetWithANotice) {
  ToolBase base(kLibrary);
  std::string percent, length;
  ui::script::Queue(Action::Type(kRoutLeadInPercent, "500").In("ROUT_ONLINE"));   // 500 % of 6.35 mm is 31.75 mm
  ui::script::Queue(Action::Type(kRoutGap, "0").In("ROUT_ONLINE"));
  InActive([&](HWND d) {
    percent = ui::DlgItemText(d, kRoutLeadInPercent);
    length = ui::DlgItemText(d, kRoutLeadIn);
  });
  ui::script::Queue(Action::Click(IDCANCEL));
  RoutingDialog(nullptr, nullptr, kRoutingKindOnline);
  EXPECT_EQ(length, "31.7500");  // within the 5 cm of the lead-in
  EXPECT_EQ(percent, "500");
  // Starts the second run with a clean log, so the one box counted at the end belongs to it.
  ui::script::ClearLog();

  // 500 % would again be 31.75 mm, but this length stops at 10 mm. The percentage is then worked
  // out afresh from the held length: 10 / 6.35 is 157 %.
  ui::script::Queue(Action::Type(kRoutCleanupPercent, "500").In("ROUT_ONLINE"));  // beyond the 1 cm of the clean-up
  ui::script::Queue(Action::Type(kRoutGap, "0").In("ROUT_ONLINE"));
  InActive([&](HWND d) {
    percent = ui::DlgItemText(d, kRoutCleanupPercent);
    length = ui::DlgItemText(d, kRoutCleanup);
  });
  ui::script::Queue(Action::Click(IDCANCEL));
  RoutingDialog(nullptr, nullptr, kRoutingKindOnline);
  EXPECT_EQ(length, "10.0000");
  EXPECT_EQ(percent, "157");
  ASSERT_EQ(ui::script::BoxLog().size(), 1u);
  EXPECT_NE(ui::script::BoxLog()[0].find("Resetting value to range limit."), std::string::npos);
}

}  // namespace
