// The Cut by Colour dialog on a host whose drawing uses some colour layers:
// the entries listed, the chosen layer and depth, registration marks.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/substitute/substitute_host.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/window.h"
#include "resources/cut_by_color.h"
#include "platform/ui/resources/module_instance.h"
#include "tesout/dialogs.h"
#include "support/temp_base.h"

namespace {

using namespace resources;
using ui::script::Action;

// The host's drawing: usage codes by layer, each layer's record (word 4 the depth).
struct Drawing {
  // Runs the Cut by Colour dialog with queued user actions against a drawing kept in g_drawing.
  // UseDrawing replaces that drawing and points five host services at it, so the dialog reads
  // usage codes and depths from it and writes layer records back. Actions are queued first, then
  // RunColor opens the dialog and blocks until a button closes it. The tests then check the layer
  // variable, the records and what was noted while the dialog was up.
  std::vector<int32_t> used;
  std::map<int, std::vector<int32_t>> records;
};
Drawing g_drawing;

// Gives the highest layer index, not the number of layers: eight codes give 7, and an empty
// drawing gives -1.
int PaletteSize() { return static_cast<int>(g_drawing.used.size()) - 1; }
const int32_t* UsedPalette() { return g_drawing.used.data(); }
int32_t LayerDepth(int layer) { return g_drawing.records[layer].size() > 4 ? g_drawing.records[layer][4] : 0; }
void GetLayer(void* record, int layer) {
  // A record is 33 words of 4 bytes, the 132 bytes copied below. Resizing first keeps the copy
  // inside the vector and fills a new record with zeros.
  g_drawing.records[layer].resize(33);
  std::memcpy(record, g_drawing.records[layer].data(), 132);
}
void SetLayer(const void* record, int layer) {
  g_drawing.records[layer].resize(33);
  std::memcpy(g_drawing.records[layer].data(), record, 132);
}

void UseDrawing(std::vector<int32_t> used) {
  // Drops the records of the previous drawing as well, so a test must set its layer records after
  // this call.
  g_drawing = Drawing{std::move(used), {}};
  // Starts from the installed table, so the services not replaced here keep their entries.
  TesHostServices table = substitute::InstalledTable();
  table.GetPaletteSize = PaletteSize;
  table.Get_Used_Palette = UsedPalette;
  table.Get_Layer_Depth = LayerDepth;
  table.GetTheLayerData = GetLayer;
  table.SetTheLayerData = SetLayer;
  substitute::InstallTable(table);
}

void Do(Action action) { ui::script::Queue(action.In(kCutByColorTemplate)); }
// The function runs later, while the dialog is open. Locals it captures by reference must live
// until RunColor returns.
void InDialog(std::function<void(HWND)> fn) { Do(Action::Call([fn] { fn(ui::ActiveModalDialog()); })); }
intptr_t RunColor(int32_t* layer) {
  return ui::DialogBoxParam(LibraryInstance(), kCutByColorTemplate, nullptr, CutColorDlg,
                            reinterpret_cast<LPARAM>(layer));
}

std::vector<std::string> Entries(HWND d) {
  std::vector<std::string> items;
  HWND list = ui::GetDlgItem(d, kColorList);
  int n = static_cast<int>(ui::SendDlgItemMessage(d, kColorList, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < n; ++i) items.push_back(ui::ListItemText(list, i));
  return items;
}

TEST(CutColorDialog, MarkedLayersReadAboveAThousandAndCutChoosesTheLayer) {
  TempBase base("[Setup]\nplottername=x\n");
  // Position is the layer and the value its code: 0 is not listed, 1 lists the plain number and 2
  // adds 1000. Layers 1, 3 and 7 therefore read 1, 1003 and 7.
  UseDrawing({0, 1, 0, 2, 0, 0, 0, 1});
  g_drawing.records[3] = std::vector<int32_t>(33, 0);
  g_drawing.records[3][4] = 250;
  // The layer passed in is the one selected at the start, so the first depth noted is that of
  // layer 7.
  int32_t layer = 7;
  std::vector<std::string> listed;
  std::string depth_of_7, depth_of_3;
  InDialog([&](HWND d) {
    listed = Entries(d);
    depth_of_7 = ui::DlgItemText(d, kColorDepth);
  });
  Do(Action::Select(kColorList, 1));
  InDialog([&](HWND d) { depth_of_3 = ui::DlgItemText(d, kColorDepth); });
  Do(Action::Click(IDOK));
  EXPECT_EQ(RunColor(&layer), 1);
  EXPECT_EQ(listed, (std::vector<std::string>{"1", "1003", "7"}));
  EXPECT_EQ(depth_of_7, "0.000");
  // The stored 250 is shown in thousandths, as 0.250.
  EXPECT_EQ(depth_of_3, "0.250");
  EXPECT_EQ(layer, 3);
  EXPECT_EQ(g_drawing.records[3][4], 250);  // the depth shown goes back into the layer
}

TEST(CutColorDialog, RegistrationMarksFollowTheLastChoiceAndExitChoosesNothing) {
  TempBase base("[Setup]\nplottername=x\n");
  UseDrawing({1, 1});
  int32_t layer = 0;
  // Both flags start as the opposite of what is expected, so a callback that does not run fails
  // the test.
  bool first_checked = false, second_checked = true;
  InDialog([&](HWND d) { first_checked = ui::IsDlgButtonChecked(d, kColorRegMarks); });
  Do(Action::Click(kColorRegMarks));
  Do(Action::Select(kColorList, 1));
  Do(Action::Click(IDOK));
  EXPECT_EQ(RunColor(&layer), 1);
  EXPECT_TRUE(first_checked);
  EXPECT_EQ(Cut_Reg_Mark(), 0);
  EXPECT_EQ(layer, 1);

  // The second run opens with the box as the first run left it, off. Ticking it and leaving with
  // Cancel must change neither the mark nor the layer.
  InDialog([&](HWND d) { second_checked = ui::IsDlgButtonChecked(d, kColorRegMarks); });
  Do(Action::Click(kColorRegMarks));
  Do(Action::Select(kColorList, 0));
  Do(Action::Click(IDCANCEL));
  EXPECT_EQ(RunColor(&layer), 0);
  EXPECT_FALSE(second_checked);
  EXPECT_EQ(Cut_Reg_Mark(), 0);  // Exit keeps the last choice
  EXPECT_EQ(layer, 1);
}

TEST(CutColorDialog, TheListShowsAtMostEightItems) {
  TempBase base("[Setup]\nplottername=x\n");
  // The height is one 25 pixel line plus one for each item shown, up to eight: 12 layers give 9 *
  // 25 = 225, 3 give 100 and none gives 25.
  struct Case {
    int used;
    int height;  // pixels
  } cases[] = {{12, 9 * 25}, {3, 4 * 25}, {0, 25}};
  for (const Case& c : cases) {
    UseDrawing(std::vector<int32_t>(c.used, 1));
    int32_t layer = 0;
    int height = 0;
    InDialog([&](HWND d) {
      RECT r{};
      ui::GetWindowRect(ui::GetDlgItem(d, kColorList), &r);
      height = r.bottom - r.top;
    });
    Do(Action::Click(IDCANCEL));
    RunColor(&layer);
    EXPECT_EQ(height, c.height) << c.used;
  }
}

}  // namespace
