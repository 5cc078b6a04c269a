// The Tiling dialog driven by the scripted user: the controls from the
// stored line, the line stored on OK, Cancel storing nothing, the spins.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "jobcontrol/tile_data.h"
#include "tesout/dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/window.h"
#include "platform/ui/resources/module_instance.h"
#include "resources/tiling.h"
#include "support/test_base.h"

namespace {

using namespace resources;
using ui::script::Action;

// Test bench whose device ini starts as the given text. The constructor opens the host, so a Base
// has to exist before RunTiling is called, and making a new one for each case starts that case
// from its own ini.
class Base : public TestBase {
 public:
  // Units=300: lengths show in inches, 250 thousandths as 0.250.
  explicit Base(const std::string& ini) : TestBase(ini, "[Preferences]\nUnits=300\n") { OpenHost(); }
};

// Ties the action to the Tiling template. Actions are queued before RunTiling, because that call
// is modal and returns after the dialog has ended.
void Do(Action action) { ui::script::Queue(action.In(kTilingTemplate)); }
// The function object is copied into the queue and runs later, so whatever it captures by
// reference must live until RunTiling returns.
void InDialog(std::function<void(HWND)> fn) { Do(Action::Call([fn] { fn(ui::ActiveModalDialog()); })); }
intptr_t RunTiling() { return ui::DialogBoxParam(LibraryInstance(), kTilingTemplate, nullptr, TilingDlg, 0); }

std::string TileLine(const std::string& ini) {
  // The 5 is the length of "tile=". For "tile=1,0\n" the newline is at 8, so 8 - 0 - 5 = 3
  // characters, "1,0", are taken. With no newline the count becomes huge and substr stops at the
  // end of the text.
  size_t at = ini.find("tile=");
  return at == std::string::npos ? "<missing>" : ini.substr(at + 5, ini.find('\n', at) - at - 5);
}

TEST(TilingDialog, OpensOnTheStoredLine) {
  struct Case {
    const char* ini;
    bool notice;
    bool boxes[4];  // cut horizontal, cut vertical, stack, pause
    const char* vertical_overlap;
  } cases[] = {
      {"[setup]\n", true, {false, false, false, false}, "0.000"},
      {"[setup]\ntile=1,0,1,0,250,250,0,0\n", false, {true, false, true, false}, "0.250"},
  };
  for (const Case& c : cases) {
    Base base(c.ini);
    // The tile record is shared by the whole module, so it is cleared to keep one case's values
    // out of the next.
    ModuleTileData() = TileData{};
    bool boxes[4] = {};
    std::string overlap;
    InDialog([&](HWND d) {
      // Relies on the four check box ids being consecutive, in the order given for Case::boxes.
      for (int i = 0; i < 4; ++i) boxes[i] = ui::IsDlgButtonChecked(d, kTileCutHorizontal + i);
      overlap = ui::DlgItemText(d, kTileVerticalOverlap);
    });
    Do(Action::Click(IDCANCEL));
    ui::script::ClearLog();
    // The result is 1 after Cancel as well as after OK, so it does not tell which button ended the
    // dialog.
    EXPECT_EQ(RunTiling(), 1);
    bool noticed = !ui::script::BoxLog().empty() &&
                   ui::script::BoxLog()[0].find("Using Default Tile Data") != std::string::npos;
    EXPECT_EQ(noticed, c.notice) << c.ini;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(boxes[i], c.boxes[i]) << c.ini << " box " << i;
    EXPECT_EQ(overlap, c.vertical_overlap) << c.ini;
  }
}

TEST(TilingDialog, OkStoresTheLineAndCancelNothing) {
  Base base("[setup]\ntile=1,0,1,0,250,250,0,0\n");
  // The clicks toggle: pause goes from 0 to 1 and cut horizontal from 1 to 0. The typed 1.5 inches
  // is stored as 1500 thousandths in the seventh field.
  Do(Action::Click(kTilePause));
  Do(Action::Click(kTileCutHorizontal));
  Do(Action::Type(kTileHorizontalSpacing, "1.5"));
  Do(Action::Click(IDOK));
  EXPECT_EQ(RunTiling(), 1);
  EXPECT_EQ(TileLine(base.ReadDeviceIni()), "0,0,1,1,250,250,1500,0");

  std::string stored = base.ReadDeviceIni();
  Do(Action::Click(kTileStack));
  Do(Action::Type(kTileVerticalSpacing, "9"));
  Do(Action::Click(IDCANCEL));
  EXPECT_EQ(RunTiling(), 1);
  EXPECT_EQ(base.ReadDeviceIni(), stored);
  EXPECT_EQ(ModuleTileData().stack_tiles, 1);  // the record as stored, not as toggled
}

TEST(TilingDialog, SpinsStepByHalfUnitsWithinZeroToHundred) {
  // Half a unit up from 99.8 would be 100.3 and half a unit down from 0.2 would be -0.3, so both
  // first steps run into a limit.
  Base base("[setup]\ntile=0,0,0,0,99800,200,0,0\n");
  std::string up, down, spaced;
  Do(Action::Scroll(kTileVerticalOverlapSpin, SB_LINEUP));     // 99.8 -> 100
  Do(Action::Scroll(kTileHorizontalOverlapSpin, SB_LINEDOWN)); // 0.2 -> 0
  Do(Action::Scroll(kTileVerticalSpacingSpin, SB_LINEUP));     // 0 -> 0.5
  Do(Action::Scroll(kTileVerticalSpacingSpin, SB_PAGEUP));     // ignored
  // The fields are read before OK is clicked, while the dialog and its controls still exist.
  InDialog([&](HWND d) {
    up = ui::DlgItemText(d, kTileVerticalOverlap);
    down = ui::DlgItemText(d, kTileHorizontalOverlap);
    spaced = ui::DlgItemText(d, kTileVerticalSpacing);
  });
  Do(Action::Click(IDOK));
  EXPECT_EQ(RunTiling(), 1);
  EXPECT_EQ(up, "100.000");
  EXPECT_EQ(down, "0.000");
  EXPECT_EQ(spaced, "0.500");
  EXPECT_EQ(TileLine(base.ReadDeviceIni()), "0,0,0,0,100000,0,0,500");
}

}  // namespace
