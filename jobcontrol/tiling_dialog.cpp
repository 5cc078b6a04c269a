#include "tesout/dialogs.h"

#include "host/host.h"
#include "jobcontrol/tile_data.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/window.h"
#include "resources/tiling.h"

namespace {

using namespace resources;

constexpr double kSpinStep = 0.5;   // display units
constexpr double kSpinUpper = 100;  // display units
constexpr int kFieldChars = 80;

// The record as the dialog found it: a Cancel puts it back, so toggles that
// were not stored do not live on in the module's record.
TileData g_opened{};

struct LengthField {
  int edit;
  int spin;
  int32_t TileData::*value;
};
// Ties each edit control and its spin bar to one record field, so loading, storing and spinning
// share one list; a new length needs a row here and a place in the WriteTileData call.
constexpr LengthField kLengths[] = {
    {kTileVerticalOverlap, kTileVerticalOverlapSpin, &TileData::vertical_overlap},
    {kTileHorizontalOverlap, kTileHorizontalOverlapSpin, &TileData::horizontal_overlap},
    {kTileHorizontalSpacing, kTileHorizontalSpacingSpin, &TileData::horizontal_spacing},
    {kTileVerticalSpacing, kTileVerticalSpacingSpin, &TileData::vertical_spacing},
};

struct FlagBox {
  int id;
  int32_t TileData::*flag;
};
constexpr FlagBox kFlags[] = {
    {kTileCutHorizontal, &TileData::cut_horizontal_edges},
    {kTileCutVertical, &TileData::cut_vertical_edges},
    {kTileStack, &TileData::stack_tiles},
    {kTilePause, &TileData::pause},
};

void InitDialog(HWND dialog) {
  host::Orrin_HideUI();
  host::TranslateDialog(dialog);
  TileData& tile = ModuleTileData();
  // The result is not needed: when the line is short, fields that were not read keep their earlier
  // values and the dialog shows those. The snapshot must follow this call, or Cancel would bring
  // back values from before the load.
  LoadTileData(&tile);
  g_opened = tile;
  for (const LengthField& f : kLengths) {
    char text[kFieldChars] = "";
    host::LongtoFloatString(tile.*f.value, text, sizeof text);
    ui::SetDlgItemText(dialog, f.edit, text);
  }
  for (const FlagBox& b : kFlags) ui::CheckDlgButton(dialog, b.id, tile.*b.flag ? 1 : 0);
  ui::SetFocus(ui::GetDlgItem(dialog, IDOK));
}

void Store(HWND dialog) {
  TileData& tile = ModuleTileData();
  for (const LengthField& f : kLengths) {
    char text[kFieldChars + 1] = "";
    ui::GetDlgItemText(dialog, f.edit, text, sizeof text);
    tile.*f.value = host::FloatStringtoLongString(text);
  }
  host::Orrin_ShowUI();
  WriteTileData(tile.cut_horizontal_edges, tile.cut_vertical_edges, tile.stack_tiles, tile.pause, tile.vertical_overlap,
                tile.horizontal_overlap, tile.horizontal_spacing, tile.vertical_spacing);
}

void OnCommand(HWND dialog, int id) {
  for (const FlagBox& b : kFlags) {
    if (b.id != id) continue;
    int32_t& flag = ModuleTileData().*b.flag;
    // The new flag is the opposite of what the box shows at this moment, and the box is then set
    // to match. This relies on a check box that does not toggle itself.
    flag = ui::IsDlgButtonChecked(dialog, id) ? 0 : 1;
    ui::CheckDlgButton(dialog, id, flag ? 1 : 0);
    return;
  }
  if (id == IDOK) {
    Store(dialog);
    ui::EndDialog(dialog, 1);
  } else if (id == IDCANCEL) {
    ModuleTileData() = g_opened;
    host::Orrin_ShowUI();
    ui::EndDialog(dialog, 1);
  }
}

void OnSpin(HWND dialog, int code, HWND bar) {
  double step = code == SB_LINEUP ? kSpinStep : code == SB_LINEDOWN ? -kSpinStep : 0;
  // Scroll codes other than line up and line down, such as the end-of-scroll message, leave the
  // text alone.
  if (step == 0) return;
  int id = ui::GetDlgCtrlID(bar);
  for (const LengthField& f : kLengths) {
    if (f.spin == id) ScrollFloat(dialog, f.edit, 0, step, kSpinUpper, 0);
  }
}

}  // namespace

extern "C" intptr_t TES_API TilingDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog);
      // Returning 0 here tells the system to keep the focus that InitDialog put on the OK button.
      return 0;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wparam));
      return 1;
    case WM_VSCROLL:
      OnSpin(dialog, LOWORD(wparam), reinterpret_cast<HWND>(lparam));
      return 1;
    default:
      return 0;
  }
}
