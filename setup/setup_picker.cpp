// The Plotter Setup dialog's material position picker (a device's own
// template: buttons 1191..1199 and the modes 1043..1045).
#include <iterator>

#include "platform/ui/bitmap.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/drawing.h"
#include "platform/ui/system_colours.h"
#include "platform/ui/window.h"
#include "platform/ui/resources/module_instance.h"
#include "resources/picker_bitmaps.h"
#include "resources/setupdlg.h"
#include "setup/material_picker.h"
#include "setup/setup_dialog_state.h"

namespace {

using namespace resources;

constexpr int kPickerButtons = 9;
constexpr int kModePosition = kSetupPickerMode;       // position 7
constexpr int kModeOrigin = kSetupPickerMode + 1;     // position from the origin word
constexpr int kModeMaterial = kSetupPickerMode + 2;   // position 7, orientation 0

// What the picker shows becomes the record's: the material position and
// orientation in material mode, the origin in origin mode. Done when the
// choice changes, not when the buttons happen to be painted.
void StoreChoice() {
  SetupDialogState& s = SetupState();
  if (s.picker_mode == kModeMaterial) {
    s.head.material_position = s.picker_position;
    s.head.material_orientation = s.picker_orientation;
  } else if (s.picker_mode == kModeOrigin) {
    s.head.origin = s.picker_position;
  }
}

// The picture stretched over the button, its greys in the system's colours.
void DrawPicture(HDC dc, int bitmap, const RECT& rect) {
  const COLORMAP maps[] = {{kPickerFace, ui::GetSysColor(COLOR_BTNFACE)},
                           {kPickerShadow, ui::GetSysColor(COLOR_3DDKSHADOW)},
                           {kPickerHighlight, ui::GetSysColor(COLOR_BTNHIGHLIGHT)}};
  HBITMAP picture = ui::CreateMappedBitmap(LibraryInstance(), bitmap, 0, maps, static_cast<int>(std::size(maps)));
  ui::StretchBitmap(dc, picture, rect);
  ui::DeleteObject(picture);
}

void RedrawPicker(HWND dialog) {
  for (int i = 0; i < kPickerButtons; ++i) ui::InvalidateRect(ui::GetDlgItem(dialog, kSetupPicker + i), nullptr, true);
}

}  // namespace

void PickerCommand(HWND dialog, int id) {
  SetupDialogState& s = SetupState();
  if (id >= kSetupPickerMode && id <= kModeMaterial) {
    s.picker_mode = id;
    if (id == kModePosition) s.picker_position = 7;
    if (id == kModeOrigin) s.picker_position = s.head.origin;
    if (id == kModeMaterial) s.picker_position = 7, s.picker_orientation = 0;
  } else if (id >= kSetupPicker && id < kSetupPicker + kPickerButtons) {
    int index = id - kSetupPicker;
    s.picker_position = PickerPosition(index);
    s.picker_orientation = PickerNextOrientation(index, s.picker_orientation);
    s.picker_button = id;
  } else {
    return;
  }
  StoreChoice();
  RedrawPicker(dialog);
}

void PickerDraw(HWND, const DRAWITEMSTRUCT* item) {
  SetupDialogState& s = SetupState();
  if (item == nullptr || !(item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
  int index = static_cast<int>(item->CtlID) - kSetupPicker;
  if (index < 0 || index >= kPickerButtons) return;
  bool highlighted = s.picker_mode == kModeMaterial && PickerOnLine(index, s.picker_position, s.picker_orientation);
  int bitmap = highlighted ? PickerHighlightedBitmap(index) : PickerPlainBitmap(index);
  DrawPicture(item->hDC, bitmap, item->rcItem);
  bool sunken = static_cast<int>(item->CtlID) == s.picker_button || (item->itemState & ODS_SELECTED);
  ui::DrawEdge(item->hDC, sunken);
}
