#include "tesout/dialogs.h"

#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/window.h"
#include "resources/cut_by_color.h"

namespace {

using namespace resources;

constexpr int kMaxEntries = 10000;
constexpr int kMarkedOffset = 1000;  // an entry above 999 is a marked layer
constexpr int kMarkedUse = 2;        // the host's usage code of a marked layer
constexpr int kVisibleItems = 8;
constexpr int kItemWidth = 15, kItemHeight = 25;  // pixels
constexpr int kDepthChars = 10;
constexpr int kLayerRecordBytes = 132;
// Counted in 32-bit words, not bytes: word 4 starts at byte 16 of the 132-byte record.
constexpr int kLayerDepthWord = 4;
constexpr double kDepthStep = 0.1, kDepthUpper = 100;

// The pointer refers to the caller's memory, which must stay valid until the dialog ends. An entry
// is a layer number, with 1000 added when the layer is marked.
struct ColorDialog {
  int32_t* layer_word = nullptr;
  std::vector<int32_t> entries;
};
ColorDialog g_color;
int g_registration_marks = 1;

// Takes the mark off again: 1005 gives layer 5, while 5 stays 5. The coding needs layer numbers
// below 1000 to be unambiguous.
int LayerOf(int32_t entry) { return entry > 999 ? entry - kMarkedOffset : entry; }

int SelectedIndex(HWND d) { return static_cast<int>(ui::SendDlgItemMessage(d, kColorList, CB_GETCURSEL, 0, 0)); }

void ShowDepth(HWND d) {
  int index = SelectedIndex(d);
  // The list box answers a negative index when nothing is selected, for example with an empty
  // list; the depth field then keeps its text.
  if (index < 0 || index >= static_cast<int>(g_color.entries.size())) return;
  const TesHostServices& h = host::Services();
  int32_t depth = h.Get_Layer_Depth ? h.Get_Layer_Depth(LayerOf(g_color.entries[index])) : 0;
  char text[64] = "";
  host::LongtoFloatString(depth, text, sizeof text);
  ui::SetDlgItemText(d, kColorDepth, text);
}

// The used layers in layer order; more than the list holds are left out.
void BuildEntries() {
  const TesHostServices& h = host::Services();
  const int32_t* used = h.Get_Used_Palette ? h.Get_Used_Palette() : nullptr;
  // Without a palette size service the size is -1, so the loop never starts and the list stays
  // empty.
  int size = h.GetPaletteSize ? h.GetPaletteSize() : -1;
  for (int j = 0; used != nullptr && j <= size && static_cast<int>(g_color.entries.size()) < kMaxEntries; ++j) {
    // Layer 5 with usage code 2 is stored as 1005, with another nonzero code as 5; code 0 means
    // unused and is skipped.
    if (used[j] != 0) g_color.entries.push_back(used[j] == kMarkedUse ? j + kMarkedOffset : j);
  }
}

void FillList(HWND d) {
  int selection = 0;  // a layer word naming no used layer selects the first
  for (size_t i = 0; i < g_color.entries.size(); ++i) {
    std::string text = std::to_string(g_color.entries[i]);
    // Strings go in following the order of the entries. A list that sorted them would break the
    // shared index.
    ui::SendDlgItemMessage(d, kColorList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // The mark is removed before comparing, so a marked current layer is found too.
    if (LayerOf(g_color.entries[i]) == *g_color.layer_word) selection = static_cast<int>(i);
  }
  HWND list = ui::GetDlgItem(d, kColorList);
  RECT r{};
  if (ui::GetWindowRect(list, &r)) {
    RECT client{};
    ui::GetWindowRect(d, &client);
    int visible = static_cast<int>(g_color.entries.size() < kVisibleItems ? g_color.entries.size() : kVisibleItems);
    // The height covers one row more than the visible items, for the closed part of the box. 3
    // entries give 4 * 25 = 100 pixels, 20 entries give 9 * 25 = 225.
    ui::MoveWindow(list, r.left - client.left, r.top - client.top, r.right - r.left, (visible + 1) * kItemHeight, true);
  }
  if (!g_color.entries.empty()) ui::SendDlgItemMessage(d, kColorList, CB_SETCURSEL, selection, 0);
}

void InitDialog(HWND d, LPARAM parameter) {
  // Clears what an earlier dialog left. The order below matters: the list needs the entries and
  // the layer word, and the depth needs the selection made by the list.
  g_color = ColorDialog{};
  g_color.layer_word = reinterpret_cast<int32_t*>(parameter);
  host::TranslateDialog(d);
  BuildEntries();
  FillList(d);
  ui::SetFocus(ui::GetDlgItem(d, IDOK));
  ui::CheckDlgButton(d, kColorRegMarks, g_registration_marks ? 1 : 0);
  ShowDepth(d);
}

// The registration mark choice is kept even when no layer is selected. In that case the layer word
// and the layer data stay untouched, yet the dialog still ends with 1.
void Cut(HWND d) {
  int index = SelectedIndex(d);
  g_registration_marks = ui::IsDlgButtonChecked(d, kColorRegMarks) ? 1 : 0;
  if (index >= 0 && index < static_cast<int>(g_color.entries.size())) {
    int layer = LayerOf(g_color.entries[index]);
    *g_color.layer_word = layer;
    char text[kDepthChars + 1] = "";
    ui::GetDlgItemText(d, kColorDepth, text, sizeof text);
    int32_t record[kLayerRecordBytes / 4] = {};
    const TesHostServices& h = host::Services();
    if (h.GetTheLayerData && h.SetTheLayerData) {
      // The record is read first and written back whole, so that only its depth word changes.
      h.GetTheLayerData(record, layer);
      record[kLayerDepthWord] = host::FloatStringtoLongString(text);
      h.SetTheLayerData(record, layer);
    }
  }
  g_color.entries.clear();
  ui::EndDialog(d, 1);
}

void Draw(const DRAWITEMSTRUCT* item) {
  // Requests that report just a focus change are ignored.
  if (item == nullptr || (item->itemAction != ODA_DRAWENTIRE && item->itemAction != ODA_SELECT)) return;
  // An empty owner-drawn control reports item -1, which is the largest value as an unsigned number
  // and so fails this test too.
  if (item->itemID >= g_color.entries.size() || host::Services().PaintFigure == nullptr) return;
  int32_t entry = g_color.entries[item->itemID];
  host::Services().PaintFigure(item->hDC, item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom,
                               entry > 999 ? 1 : 0, 0, LayerOf(entry));
}

}  // namespace

extern "C" int TES_API Cut_Reg_Mark(void) { return g_registration_marks; }

extern "C" intptr_t TES_API CutColorDlg(HWND d, uint32_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      // The list filling reads through the layer word, so a missing record ends the dialog before
      // anything is set up.
      if (lparam == 0) {
        ui::EndDialog(d, 0);
        return 0;
      }
      InitDialog(d, lparam);
      // 0 tells the dialog manager to leave the focus where InitDialog has put it.
      return 0;
    case WM_MEASUREITEM: {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lparam);
      // Uses constants alone, because this message can arrive before WM_INITDIALOG, when there are
      // no entries yet.
      if (m != nullptr) m->itemWidth = kItemWidth, m->itemHeight = kItemHeight;
      return 1;
    }
    case WM_DRAWITEM:
      Draw(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
      return 1;
    case WM_COMMAND:
      if (LOWORD(wparam) == kColorList && HIWORD(wparam) == CBN_SELCHANGE) ShowDepth(d);
      if (LOWORD(wparam) == IDOK) Cut(d);
      if (LOWORD(wparam) == IDCANCEL) {
        // Leaves the layer word and the registration mark choice as they were.
        g_color.entries.clear();
        ui::EndDialog(d, 0);
      }
      return 1;
    case WM_VSCROLL:
      if (ui::GetDlgCtrlID(reinterpret_cast<HWND>(lparam)) == kColorDepthSpin) {
        int code = LOWORD(wparam);
        // Up adds 0.1 and down subtracts 0.1; other scroll codes change nothing.
        if (code == SB_LINEUP || code == SB_LINEDOWN)
          ScrollFloat(d, kColorDepth, 0, code == SB_LINEUP ? kDepthStep : -kDepthStep, kDepthUpper, 0);
      }
      return 1;
    default:
      return 0;
  }
}
