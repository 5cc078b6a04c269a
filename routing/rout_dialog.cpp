#include "tesout/dialogs.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "host/host.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/drawing.h"
#include "platform/ui/window.h"
#include "platform/ui/resources/module_instance.h"
#include "resources/rout.h"
#include "routing/cut_param_dialog.h"
#include "routing/rout_data.h"
#include "routing/rout_dialog_state.h"
#include "routing/tool_dialog.h"
#include "routing/tool_library.h"

namespace rout {
DialogState& State() {
  // Built on the first call and shared from then on, so the dialog procedure and the field
  // functions work on one record. RoutingDialog resets it before each run.
  static DialogState state;
  return state;
}
}  // namespace rout

namespace {

using namespace resources;
using rout::State;

constexpr int kFillStyles = 7;  // 0 .. 6 in the list
constexpr int kCascadeStyle = 7;
constexpr uint32_t kWindowColour = 0xFFFFFF;

RoutingRecord& R() { return State().record; }
const char* g_template = nullptr;

void SetTranslatedText(HWND dialog, int id, const char* text) {
  char shown[64];
  ui::SetDlgItemText(dialog, id, host::TString(text, shown, sizeof shown));
}

void Check(HWND dialog, int id, int on) { ui::CheckDlgButton(dialog, id, on != 0 ? BST_CHECKED : BST_UNCHECKED); }

// Layers count from 1 but list items from 0, so item i stands for layer i + 1. A palette of 10
// gives the items 0 to 8, which are layers 1 to 9. Without the host's palette function the list
// stays empty.
void FillLayerList(HWND dialog) {
  auto size = host::Services().GetPaletteSize;
  int palette = size != nullptr ? size() : 0;
  for (int i = 0; i <= palette - 2; ++i) {
    std::string n = std::to_string(i);
    LRESULT at = ui::SendDlgItemMessage(dialog, kRoutLayerList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(n.c_str()));
    ui::SendDlgItemMessage(dialog, kRoutLayerList, CB_SETITEMDATA, static_cast<WPARAM>(at), i);
  }
  ui::SendDlgItemMessage(dialog, kRoutLayerList, CB_SETCURSEL, static_cast<WPARAM>(R().layer - 1), 0);
}

// The list ends at style 6, so a record with the cascade style leaves nothing selected, and the
// user cannot choose that style here.
void FillStyleList(HWND dialog) {
  for (int style = 0; style < kFillStyles; ++style) {
    char name[64] = "";
    host::TLoadString(LibraryInstance(), kFillStyleNameFirst + style, name, sizeof name);
    LRESULT at = ui::SendDlgItemMessage(dialog, kRoutStyleList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    ui::SendDlgItemMessage(dialog, kRoutStyleList, CB_SETITEMDATA, static_cast<WPARAM>(at), style);
    if (style == R().fill_style) ui::SendDlgItemMessage(dialog, kRoutStyleList, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  }
}

// The offset mode the job kind asks for.
void OffsetOfKind(int32_t kind) {
  switch (kind) {
    case kRoutingKindMale: R().offset_mode = 2; break;
    case kRoutingKindFemale: R().offset_mode = 3; break;
    case kRoutingKindOnline: R().offset_mode = 1; break;
    case kRoutingKindFill: R().offset_mode = 4; break;
    case kRoutingKind3dMulti: R().offset_mode = 7; break;
    default: break;
  }
}

// The clean-up flag also decides whether the flange box can be used; OnButton repeats that step
// when the flag changes. The radio button is found by adding the mode to kRoutOffsetFirst, the
// reverse of what SetOffset does.
void ShowChecks(HWND dialog) {
  Check(dialog, kRoutInlay, R().inlay);
  Check(dialog, kRoutCleanupOn, R().cleanup_on);
  ui::EnableWindow(ui::GetDlgItem(dialog, kRoutFlangeOn), R().cleanup_on != 0);
  Check(dialog, kRoutFlangeOn, R().flange_on);
  Check(dialog, kRoutLeadInOn, R().lead_in_on);
  Check(dialog, kRoutOptimise, R().optimise);
  ui::CheckRadioButton(dialog, kRoutOnline, kRoutInside, kRoutOffsetFirst + R().offset_mode);
}

void InitDialog(HWND dialog, int32_t kind) {
  rout::DialogState& s = State();
  s.kind = kind;
  host::TranslateDialog(dialog);
  LoadToolListBox(ui::GetDlgItem(dialog, kRoutToolList), 1);
  // The cascade style is kept only when a layer record was passed. Otherwise it becomes style 5
  // without optimising, before FillStyleList looks for the item to select.
  if (!s.layer_mode && R().fill_style == kCascadeStyle) {
    R().fill_style = 5;
    R().optimise = 0;
  }
  bool tool_list = rout::HasControl(dialog, kRoutToolList);
  if (tool_list && kind != 0) {
    R().offset_mode = 1;
    R().tool_diameter = R().tool.tool.D1;
  } else {
    s.effective = R().tool_diameter;
  }
  // Comes after the default of 1 set above, so a kind that has its own mode wins and the other
  // kinds keep what is there.
  OffsetOfKind(kind);
  // Must precede the calls that show fields, because they convert centimetres to this unit.
  s.unit = host::GetUnits();
  if (s.layer_mode) FillLayerList(dialog);
  FillStyleList(dialog);
  rout::ShowAllFields(dialog);
  rout::LayOutStyle(dialog);
  ShowChecks(dialog);
  // Comes last because it loads the selected tool into the record and then rewrites the fields
  // that depend on it. Templates without a tool list keep the loaded tool.
  if (tool_list) rout::ApplyTool(dialog);
}

void SetOffset(HWND dialog, int id) {
  R().offset_mode = id - kRoutOffsetFirst;
  // The later tests win: a gap other than zero decides the direction by its sign, whichever button
  // was pressed. Outside with a gap of 0.2 therefore ends at 0, while outside with a gap of 0 ends
  // at 1. Online or inside with no gap leaves the direction alone.
  if (id == kRoutOutside) R().direction = 1;
  if (R().gap < 0) R().direction = 1;
  if (R().gap > 0) R().direction = 0;
  ui::CheckRadioButton(dialog, kRoutOnline, kRoutInside, id);
  ui::InvalidateRect(ui::GetDlgItem(dialog, kRoutDirection), nullptr, true);
}

// The record's flag is what gets flipped, and the box is then set to match, so the two agree
// whatever the control did by itself on the click.
void Toggle(HWND dialog, int id, int32_t* flag) {
  *flag = *flag != 0 ? 0 : 1;
  Check(dialog, id, *flag);
}

// The "..." buttons: the depth split into passes in the cut parameters dialog.
void CutParameters(HWND dialog) {
  // The record holds the depth twice, as a double and as the tool's float. The cut parameters
  // dialog edits the tool, so the depth is copied in first and copied back only when the result is
  // positive.
  R().tool.Depth = static_cast<float>(R().depth);
  if (RunCutParamDialog(dialog, &R().tool) > 0) {
    R().depth = R().tool.Depth;
    rout::ShowAllFields(dialog);
  }
}

void ToolLibrary(HWND dialog) {
  // Only OK in the library dialog gives 1. The list is then emptied and refilled, and the selected
  // tool is applied again because its stored values may have changed.
  if (RunToolDialog(dialog) < 1) return;
  ui::SendDlgItemMessage(dialog, kRoutToolList, CB_RESETCONTENT, 0, 0);
  LoadToolListBox(ui::GetDlgItem(dialog, kRoutToolList), 1);
  rout::ApplyTool(dialog);
}

void StyleChanged(HWND dialog) {
  LRESULT at = ui::SendDlgItemMessage(dialog, kRoutStyleList, CB_GETCURSEL, 0, 0);
  if (at < 0) return;
  // The style is read from the item's data, not from its position in the list.
  R().fill_style = static_cast<int32_t>(ui::SendDlgItemMessage(dialog, kRoutStyleList, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
  ui::InvalidateRect(ui::GetDlgItem(dialog, kRoutStylePicture), nullptr, true);
  rout::LayOutStyle(dialog);
}

void LayerChanged(HWND dialog) {
  LRESULT at = ui::SendDlgItemMessage(dialog, kRoutLayerList, CB_GETCURSEL, 0, 0);
  if (at < 0) return;
  R().layer = static_cast<int32_t>(at) + 1;
  auto size = host::Services().GetPaletteSize;
  int most = (size != nullptr ? size() : 0) - R().layer;
  // The cascade may use only the layers above the chosen one: with a palette of 10 and layer 8, a
  // count of 5 drops to 2.
  if (R().fill_style == kCascadeStyle && R().cascade_count > most) R().cascade_count = most;
}

void Accept(HWND dialog) {
  // Saves the record as it stands without reading the controls again. The tool number counts from
  // 1, so no selection (-1) is passed as 0.
  WriteRoutData(&R(), g_template);
  LRESULT at = ui::SendDlgItemMessage(dialog, kRoutToolList, CB_GETCURSEL, 0, 0);
  SaveDefaultTool(static_cast<int>(at) + 1, nullptr);
  ui::EndDialog(dialog, IDOK);
}

bool OnButton(HWND dialog, int id) {
  switch (id) {
    case IDOK: Accept(dialog); return true;
    case IDCANCEL: ui::EndDialog(dialog, 0); return true;
    case kRoutOnline:
    case kRoutOutside:
    case kRoutInside: SetOffset(dialog, id); return true;
    case kRoutCleanupOn:
      Toggle(dialog, id, &R().cleanup_on);
      ui::EnableWindow(ui::GetDlgItem(dialog, kRoutFlangeOn), R().cleanup_on != 0);
      return true;
    case kRoutInlay: R().inlay = ui::IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0; return true;
    case kRoutFlangeOn:
      Toggle(dialog, id, &R().flange_on);
      SetTranslatedText(dialog, kRoutFlangeLabel, R().flange_on != 0 ? "(*v*)Flange height:" : "(*v*)Depth:");
      return true;
    case kRoutDirection:
      R().direction = R().direction != 0 ? 0 : 1;
      ui::InvalidateRect(ui::GetDlgItem(dialog, kRoutDirection), nullptr, true);
      return true;
    case kRoutLeadInOn: Toggle(dialog, id, &R().lead_in_on); return true;
    case kRoutOptimise: Toggle(dialog, id, &R().optimise); return true;
    case kRoutDepthDots:
    case kRoutToolDots: CutParameters(dialog); return true;
    case kRoutToolLibrary: ToolLibrary(dialog); return true;
    default: return false;
  }
}

void OnCommand(HWND dialog, int id, int code) {
  if (rout::IsLengthField(id) || rout::IsPercentField(id)) {
    // Fields are read when they lose the focus, not on each keystroke. The busy flag stops
    // re-entry: the range message of ReadPercent moves the focus, which can make another field
    // report its loss while the first is still being handled.
    if (code == EN_KILLFOCUS && !State().busy) {
      State().busy = true;
      if (rout::IsPercentField(id)) {
        rout::ReadPercent(dialog, id, 0);
      } else {
        rout::ReadField(dialog, id, 0);
      }
      State().busy = false;
    }
    return;
  }
  if (code == CBN_SELCHANGE) {
    if (id == kRoutStyleList) StyleChanged(dialog);
    if (id == kRoutLayerList) LayerChanged(dialog);
    if (id == kRoutToolList) rout::ApplyTool(dialog);
    return;
  }
  OnButton(dialog, id);
}

void OnScroll(HWND dialog, WPARAM wparam, LPARAM lparam) {
  // A spin bar's id is its field's id plus kRoutBarOffset, so subtracting gives the field to step.
  int id = ui::GetDlgCtrlID(reinterpret_cast<HWND>(lparam)) - kRoutBarOffset;
  int code = LOWORD(wparam);
  if (code != SB_LINEUP && code != SB_LINEDOWN) return;
  int direction = code == SB_LINEUP ? 1 : -1;
  if (rout::IsPercentField(id)) rout::ReadPercent(dialog, id, direction);
  if (rout::IsLengthField(id)) rout::ReadField(dialog, id, direction);
}

void DrawLayerItem(const DRAWITEMSTRUCT* d) {
  auto paint = host::Services().PaintFigure;
  auto layer_data = host::Services().GetTheLayerData;
  if (!State().layer_mode || paint == nullptr) return;
  int layer = static_cast<int>(d->itemData) + 1;
  if (layer_data != nullptr) {
    unsigned char record[132] = {};
    layer_data(record, layer);
  }
  paint(d->hDC, d->rcItem.left, d->rcItem.top, d->rcItem.right, d->rcItem.bottom, (d->itemState & ODS_SELECTED) != 0,
        0, layer);
}

void OnDrawItem(const DRAWITEMSTRUCT* d) {
  if (d == nullptr) return;
  if (d->CtlID == static_cast<unsigned>(kRoutLayerList)) return DrawLayerItem(d);
  if (d->CtlID != static_cast<unsigned>(kRoutDirection) && d->CtlID != static_cast<unsigned>(kRoutStylePicture)) return;
  // The background is cleared before the style test, so styles 0 and 7, which have no icon here,
  // show an empty box and not the previous picture.
  ui::FillRect(d->hDC, d->rcItem, kWindowColour);
  char icon[16];
  if (d->CtlID == static_cast<unsigned>(kRoutDirection)) {
    std::snprintf(icon, sizeof icon, "DIR%d", R().direction != 0 ? 1 : 0);
  } else if (R().fill_style >= 1 && R().fill_style <= 6) {
    std::snprintf(icon, sizeof icon, "FILL%d", R().fill_style);
  } else {
    return;
  }
  ui::DrawIcon(d->hDC, 0, 0, icon);
}

}  // namespace

intptr_t TES_API RoutDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog, static_cast<int32_t>(lparam));
      return TRUE;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wparam), HIWORD(wparam));
      return TRUE;
    case WM_VSCROLL:
      OnScroll(dialog, wparam, lparam);
      return TRUE;
    case WM_DRAWITEM:
      OnDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
      return TRUE;
    default:
      return FALSE;
  }
}

intptr_t TES_API RoutingDialog(HWND parent, RoutingRecord* layer, int32_t kind) {
  g_template = RoutTemplateOfKind(kind);
  if (g_template == nullptr) return RunCutParamDialog(parent, nullptr);
  rout::DialogState& s = State();
  // The reset has to come before LoadRoutData, since it also clears the record. Of the caller's
  // layer record only the tool's Depth is used as input, doubled to give the object width.
  s = rout::DialogState{};
  s.layer_mode = layer != nullptr;
  if (s.layer_mode) s.object_width = 2.0 * layer->tool.Depth;
  LoadRoutData(&s.record, g_template);
  intptr_t result = host::AdjDialogBoxParam(LibraryInstance(), g_template, parent, RoutDlg, kind);
  if (kind != 0) s.record.tool.Depth = static_cast<float>(s.record.depth);
  // Cancel (0) and a dialog that could not be shown (-1) both leave the caller's record untouched.
  if (s.layer_mode && result > 0) *layer = s.record;
  return result;
}
