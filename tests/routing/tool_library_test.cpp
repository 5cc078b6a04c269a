// The [Tools] store: reading entries (blanks, the comma rule, malformed
// entries), writing them back, the list box, finding a tool by its
// dimensions and loading a definition with its job values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/ui/dialog_items.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/win_constants.h"
#include "platform/ui/window.h"
#include "routing/tool_library.h"
#include "support/tool_base.h"

namespace {

// Checks the tool functions against ini text handed to a ToolBase, and reads the outcome from
// return values, filled structs, the ini and the box log. The functions take no store argument, so
// a ToolBase must exist before they are called. Tools count from 1, and entry Tn holds Id, Type,
// Turret, D1, H1, D2, H2, a comma and the name. Here the second of three tools is current, which
// is why LoadToolDef gives 2 for the numbers 0 and -1 in the job value test.
constexpr const char* kLibrary =
    "[Tools]\nTools=3\nCurrentTool=2\n"
    "T1=  0 10 0  0.635 1.27 0 0,End Mill 1/4\n"
    "T2=  7 11 2  1.27 0.635 0 90,V-Bit 1/2\n"
    "T3=  0 14 0  0.635 2.54 0 0.1,Ball Nose 1/4\n";

TEST(ToolEntry, ReadsNumbersAcrossRunsOfBlanksAndTheNameToTheNextComma) {
  ToolBase base(
      "[Tools]\nTools=2\n"
      "T1=3    12\t 5   1.5  0.75    0.1 60,Cone, spare text\n"
      "T2= 0 11 0 1.27 0.635 0 90,(*v*)V-Bit\n");
  ToolData t;
  char name[kToolNameBytes];
  // A usable entry returns its own number, so 1 here and 2 for the next entry. A return of -1
  // means incomplete.
  EXPECT_EQ(ReadToolEntry(1, &t, name), 1);
  EXPECT_EQ(t.Id, 3);
  EXPECT_EQ(t.Type, 12);
  EXPECT_EQ(t.Turret, 5);
  EXPECT_FLOAT_EQ(t.D1, 1.5f);
  EXPECT_FLOAT_EQ(t.H1, 0.75f);
  EXPECT_FLOAT_EQ(t.D2, 0.1f);
  EXPECT_FLOAT_EQ(t.H2, 60.0f);
  EXPECT_STREQ(name, "Cone");
  EXPECT_EQ(ReadToolEntry(2, &t, name), 2);
  EXPECT_STREQ(name, "V-Bit");  // translated: the marker is gone
  EXPECT_TRUE(ui::script::BoxLog().empty());
}

TEST(ToolEntry, MalformedEntriesAreReadAsFarAsTheyAreUsableAndReportedOnce) {
  // Numbers are taken from left to right. The first missing or unusable one makes the result -1,
  // and the checked fields from there on are 0 while earlier ones stay: with "1.27 abc 0 90" D1 is
  // 1.27 but H2 is 0. The name is still read after the comma. An entry without a comma is reported
  // too, yet keeps result 1 because its seven numbers are good.
  struct Case {
    const char* value;
    int result;
    int type;
    float d1, h2;
    const char* name;
    bool reported;
  } cases[] = {
      {" 0 11 0 1.27 0.635 0 90,V", 1, 11, 1.27f, 90, "V", false},
      {" 0 11 0 1.27 0.635,Short", -1, 11, 1.27f, 0, "Short", true},      // missing numbers
      {" 0 11 0 1.27 0.635 0 90", 1, 11, 1.27f, 90, "", true},            // no comma: no name
      {" 0 11 0 1.27 abc 0 90,Word", -1, 11, 1.27f, 0, "Word", true},     // not a number
      {" 0 11 0 1.27 nan 0 90,NaN", -1, 11, 1.27f, 0, "NaN", true},
      {" 0 11 0 1.27 1e99 0 90,Huge", -1, 11, 1.27f, 0, "Huge", true},     // beyond a float
      {" 0 11 0 -1 0.635 0 90,Neg", -1, 11, 0, 0, "Neg", true},           // negative diameter
      {" 0 11 0 0 0.635 0 90,Zero", -1, 11, 0, 0, "Zero", true},          // zero diameter
      {" 0 11 0 1.27 0.635 -0.1 90,NegTip", -1, 11, 1.27f, 0, "NegTip", true},
      {" 0 25 0 1.27 0.635 0 90,Type", -1, 0, 0, 0, "Type", true},        // type outside 10..17
      {" 0 11 40000 1.27 0.635 0 90,Turret", -1, 11, 0, 0, "Turret", true},
      {" 0x10 11 0 1 1 0 0,Hex", -1, 0, 0, 0, "Hex", true},
      {",Only a name", -1, 0, 0, 0, "Only a name", true},
  };
  for (const Case& c : cases) {
    ToolBase base(std::string("[Tools]\nTools=1\nT1=") + c.value + "\n");
    ToolData t;
    // Fills the struct with a non-zero pattern, so the zeros expected after a bad number must have
    // been written by the read.
    std::memset(&t, 0x55, sizeof t);
    char name[kToolNameBytes];
    EXPECT_EQ(ReadToolEntry(1, &t, name), c.result) << c.value;
    EXPECT_EQ(t.Type, c.type) << c.value;
    EXPECT_FLOAT_EQ(t.D1, c.d1) << c.value;
    EXPECT_FLOAT_EQ(t.H2, c.h2) << c.value;
    EXPECT_STREQ(name, c.name) << c.value;
    ReadToolEntry(1, &t, name);  // a second read says nothing more
    // The entry has been read twice by now, so a size of 1 shows that the notice is not repeated.
    // The count is per case and relies on a new ToolBase starting with an empty log.
    EXPECT_EQ(ui::script::BoxLog().size(), c.reported ? 1u : 0u) << c.value;
  }
}

TEST(ToolEntry, AMissingEntryOrCurrentToolIsIncompleteWithoutANotice) {
  ToolBase base("[Tools]\nTools=1\n");
  ToolData t;
  // Starts non-empty to show that a read without an entry clears the name.
  char name[kToolNameBytes] = "x";
  EXPECT_EQ(ReadToolEntry(1, &t, name), -1);
  EXPECT_EQ(ReadToolEntry(0, &t, name), -1);  // no CurrentTool
  EXPECT_STREQ(name, "");
  EXPECT_TRUE(ui::script::BoxLog().empty());
}

TEST(ToolEntry, WritesTheItemFormAndANameCutAtItsComma) {
  ToolBase base("[Tools]\n");
  ToolData t{0, 11, 0, 1.27f, 0.635f, 0.0f, 90.0f};
  ASSERT_NE(WriteToolEntry(1, &t, "V-Bit 1/2"), 0);
  // The stored form has two blanks after the equals sign and two before the reals, so this text
  // must match blank for blank.
  EXPECT_NE(base.ReadApplicationIni().find("T1=  0 11 0  1.27 0.635 0 90,V-Bit 1/2\n"), std::string::npos);
  // Values that are hard to write briefly: a negative Id, a fraction without an exact decimal form
  // and a very small real.
  ToolData odd{-5, 13, 32000, 1.0f / 3.0f, 2.5e-7f, 0.1f, 7.0f};
  ASSERT_NE(WriteToolEntry(2, &odd, "A, B\nC"), 0);
  ToolData back;
  char name[kToolNameBytes];
  EXPECT_EQ(ReadToolEntry(2, &back, name), 2);
  EXPECT_EQ(back.Id, -5);
  EXPECT_EQ(back.Turret, 32000);
  EXPECT_NEAR(back.D1, odd.D1, 1e-7);  // seven significant digits
  // Significant digits matter here, not decimals: 2.5e-7 written with seven decimals would be off
  // by about 5e-8, far more than the 1e-13 allowed.
  EXPECT_NEAR(back.H1, odd.H1, 1e-13);
  EXPECT_STREQ(name, "A");
}

TEST(ToolLibrary, ListBoxShowsTheToolsAndSelectsTheCurrentOne) {
  ToolBase base(kLibrary);
  HWND parent = ui::CreateTopLevelWindow("ToolTestWindow", "tools");
  HWND box = ui::CreateControl(parent, resources::ControlKind::ListBox, 3501, "", RECT{0, 0, 100, 100});
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(LoadToolListBox(box, 0), 3);
  EXPECT_EQ(ui::SendMessage(box, LB_GETCOUNT, 0, 0), 3);
  // CurrentTool=2 counts from 1 and the list box from 0, so index 1 is selected.
  EXPECT_EQ(ui::SendMessage(box, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(ui::ListItemText(box, 2), "Ball Nose 1/4");
  ui::DestroyWindow(parent);
}

TEST(ToolLibrary, AtMost256ToolsAreUsedWithOneNotice) {
  std::string ini = "[Tools]\nTools=300\n";
  // Tool i gets the diameter i, so a lookup by dimensions tells which entry was matched.
  for (int i = 1; i <= 300; ++i) ini += "T" + std::to_string(i) + "= 0 10 0 " + std::to_string(i) + " 1 0 0,T\n";
  ToolBase base(ini);
  EXPECT_EQ(ToolCount(), kMaxTools);
  ToolData t300{0, 10, 0, 300.0f, 1.0f, 0.0f, 0.0f};
  ToolData t256{0, 10, 0, 256.0f, 1.0f, 0.0f, 0.0f};
  // Entry 300 is in the ini but lies past the limit, so it is not found. Entry 256 is the last one
  // that is.
  EXPECT_EQ(GetToolIndexFromParam(&t300), 0);
  EXPECT_EQ(GetToolIndexFromParam(&t256), 256);
  EXPECT_EQ(ui::script::BoxLog().size(), 1u);
}

TEST(ToolLibrary, FindsATypeWithDimensionsWithinAHairAndNoOther) {
  ToolBase base(kLibrary);
  // A number of 0 means no match. In the third row 90.0001 is still a different float from 90, so
  // the lookup itself must tell the two apart.
  struct Case {
    ToolData tool;
    int number;
  } cases[] = {
      {{0, 11, 0, 1.27f, 0.635f, 0.0f, 90.0f}, 2},
      {{99, 11, 9, 1.27f, 0.635f, 0.0f, 90.0f}, 2},      // Id and turret do not count
      {{0, 11, 0, 1.27f, 0.635f, 0.0f, 90.0001f}, 0},    // 1e-4 apart
      {{0, 12, 0, 1.27f, 0.635f, 0.0f, 90.0f}, 0},       // another type
      {{0, 14, 0, 0.635f, 2.54f, 0.0f, 0.1f}, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(GetToolIndexFromParam(&c.tool), c.number) << c.tool.Type;
  EXPECT_EQ(GetToolIndexFromParam(nullptr), 0);
}

TEST(ToolLibrary, LoadToolDefTakesTheJobValuesOrTheDefaultDepthPerPass) {
  // DefaultTool holds the depth per pass, two more values, Aux3 and the depth. Number 0 takes
  // these for the current tool, and -1 takes the current tool with a default depth per pass, here
  // half the height: 0.635 / 2 = 0.3175. A tool's own number ignores DefaultTool: tool 3 gets
  // 2.44, its height 2.54 less its H2 of 0.1.
  struct Case {
    const char* default_tool;
    int number;
    int result;
    float per_pass, aux3, depth;
  } cases[] = {
      {" 0.2 1 2 300  0.5", 0, 2, 0.2f, 300, 0.5f},    // the current tool with the saved values
      {" 0 1 2 3  0.5", 0, 2, 0.635f, 3, 0.5f},        // zero per pass: the height
      {" 9 1 2 3  0.5", 0, 2, 0.635f, 3, 0.5f},        // beyond the height: the height
      {" 0.2 1 2 3", 0, 2, 0.2f, 3, 0.0f},             // no depth: 0
      {" 0.2 1 2", 0, -1, 0.2f, 0, 0.0f},              // incomplete
      {" 0.2 1 2 3 0.5", -1, 2, 0.3175f, 0, 0.0f},     // the current tool, default per pass
      {" 0.2 1 2 3 0.5", 3, 3, 2.44f, 77, 4.0f},       // keeps the caller's job values
  };
  for (const Case& c : cases) {
    ToolBase base(std::string(kLibrary) + "DefaultTool=" + c.default_tool + "\n");
    ToolDef def{};
    // Marks the caller's values. 77 and 4 must survive only when a tool is loaded by its own
    // number; the other rows overwrite them, with 0 where nothing is saved.
    def.Aux3 = 77;
    def.Depth = 4;
    EXPECT_EQ(LoadToolDef(c.number, &def), c.result) << c.default_tool << " " << c.number;
    EXPECT_NEAR(def.DepthPerPass, c.per_pass, 1e-6) << c.default_tool << " " << c.number;
    EXPECT_FLOAT_EQ(def.Aux3, c.aux3) << c.default_tool << " " << c.number;
    EXPECT_FLOAT_EQ(def.Depth, c.depth) << c.default_tool << " " << c.number;
  }
  EXPECT_EQ(LoadToolDef(1, nullptr), -1);
}

TEST(ToolLibrary, SaveDefaultToolStoresTheJobValuesAndTheCurrentTool) {
  ToolBase base(kLibrary);
  ToolDef def{};
  def.DepthPerPass = 0.25f;
  def.Aux3 = 1000;
  def.Depth = 1.5f;
  SaveDefaultTool(3, &def);
  EXPECT_EQ(base.Value("Tools", "DefaultTool"), "0.25 0 0 1000  1.5");
  EXPECT_EQ(base.Value("Tools", "CurrentTool"), "3");
  // Without a definition only CurrentTool changes, and the job values saved before stay.
  SaveDefaultTool(1, nullptr);
  EXPECT_EQ(base.Value("Tools", "CurrentTool"), "1");
  EXPECT_EQ(base.Value("Tools", "DefaultTool"), "0.25 0 0 1000  1.5");
  ToolDef back{};
  // Number 0 now leads to tool 1. Its height is 1.27, so the saved 0.25 per pass lies within it
  // and is kept.
  EXPECT_EQ(LoadToolDef(0, &back), 1);
  EXPECT_FLOAT_EQ(back.DepthPerPass, 0.25f);
  EXPECT_FLOAT_EQ(back.Depth, 1.5f);
}

}  // namespace
