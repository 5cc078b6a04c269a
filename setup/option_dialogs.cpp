#include "setup/option_dialogs.h"

#include "host/host.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/window.h"
#include "resources/cut.h"
#include "platform/ui/resources/module_instance.h"
#include "tesout/dialogs.h"

namespace {

using namespace resources;

CutData* g_record = nullptr;

constexpr int32_t kSortOn = 0x01, kSortHorizontally = 0x02, kSortVertically = 0x04, kSortDatabaseOrder = 0x08;
constexpr int32_t kSortToolDiameterBit = 0x10, kSortParagraphsBit = 0x20, kSortNearestBit = 0x40;
constexpr int32_t kFillEngrave = 0x001, kFillToolPaths = 0x004, kFillToolPathsSet = 0x100;
constexpr int32_t kFillFirstBit = 0x002, kFillLastBit = 0x400;

HWND Item(HWND dialog, int id) { return ui::GetDlgItem(dialog, id); }

void InitSort(HWND dialog) {
  host::TranslateDialog(dialog);
  int32_t f = g_record->sort_flags;
  // Vertical wins over nearest and nearest over horizontal if several bits are set; flags of 0
  // select database order.
  int radio = (f & kSortVertically) ? kSortVertical
              : (f & kSortNearestBit) ? kSortNearest
              : (f & kSortHorizontally) ? kSortHorizontal
                                        : kSortDatabase;
  ui::CheckRadioButton(dialog, kSortNearest, kSortDatabase, radio);
  ui::CheckDlgButton(dialog, kSortToolDiameter, (f & kSortToolDiameterBit) ? 1 : 0);
  ui::CheckDlgButton(dialog, kSortParagraphs, (f & kSortParagraphsBit) ? 1 : 0);
  // The box is hidden but still checked from the flags, so OK reads its state back and the bit
  // survives an edit.
  ui::ShowWindow(Item(dialog, kSortToolDiameter), SW_HIDE);
}

int CheckedSortRadio(HWND dialog) {
  // The order matters only if several buttons were checked; no checked button counts as database
  // order.
  for (int id : {kSortNearest, kSortHorizontal, kSortVertical, kSortDatabase})
    if (ui::IsDlgButtonChecked(dialog, id)) return id;
  return kSortDatabase;
}

intptr_t SortDlgProc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) {
    InitSort(dialog);
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  if (LOWORD(wparam) == IDOK) {
    g_record->sort_flags = SortFlagsOf(CheckedSortRadio(dialog), ui::IsDlgButtonChecked(dialog, kSortToolDiameter),
                                       ui::IsDlgButtonChecked(dialog, kSortParagraphs));
    ui::EndDialog(dialog, 1);
  } else if (LOWORD(wparam) == IDCANCEL) {
    ui::EndDialog(dialog, 0);
  }
  return 1;
}

// Enables the controls that depend on the tool path choice clicked.
void FollowToolPathChoice(HWND dialog, int id) {
  // Preview and edit follow the id just clicked, whereas bridges follows the actual state of the
  // cut tool paths button.
  ui::EnableWindow(Item(dialog, kFillAlsoContours), id <= 1008);
  ui::EnableWindow(Item(dialog, kFillPreview), id == kFillDefaultToolPath);
  ui::EnableWindow(Item(dialog, kFillEditDefault), id == kFillDefaultToolPath);
  ui::EnableWindow(Item(dialog, kFillBridges), ui::IsDlgButtonChecked(dialog, kFillCutToolPaths) != 0);
}

void InitFill(HWND dialog) {
  host::TranslateDialog(dialog);
  int32_t f = g_record->fill_flags;
  // Each control id is kFillFlagControl plus the value of its bit, so the loop visits offsets 2,
  // 4, 8 and so on up to 1024.
  for (int32_t b = kFillFirstBit; b <= kFillLastBit; b <<= 1) {
    ui::CheckDlgButton(dialog, kFillFlagControl + b, (f & b) ? 1 : 0);
  }
  bool default_path = (f & 0x040) != 0, tool_paths = (f & kFillToolPaths) != 0;
  ui::EnableWindow(Item(dialog, kFillPreview), default_path);
  ui::EnableWindow(Item(dialog, kFillEditDefault), default_path);
  ui::EnableWindow(Item(dialog, kFillAlsoContours), tool_paths);
  ui::EnableWindow(Item(dialog, kFillBridges), tool_paths);
}

int32_t FillFlagsOf(HWND dialog) {
  // Starts from the engrave bit, so an OK with no box checked still gives 0x001; with tool paths
  // checked the result holds at least 0x105.
  int32_t f = kFillEngrave;
  for (int32_t b = kFillFirstBit; b <= kFillLastBit; b <<= 1)
    if (ui::IsDlgButtonChecked(dialog, kFillFlagControl + b)) f |= b;
  if (f & kFillToolPaths) f |= kFillToolPathsSet;
  return f;
}

intptr_t FillDlgProc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) {
    InitFill(dialog);
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  int id = LOWORD(wparam);
  switch (id) {
    case IDOK:
      g_record->fill_flags = FillFlagsOf(dialog);
      ui::EndDialog(dialog, 1);
      break;
    case IDCANCEL:
      // Clearing the flags drops the engrave bit too, so a cancelled dialog means no engraving.
      g_record->fill_flags = 0;
      ui::EndDialog(dialog, 0);
      break;
    case kFillEditDefault:
      // The default tool path is the engraving parameters, kind 0.
      RoutingDialog(dialog, nullptr, 0);
      break;
    case kFillCutToolPaths:
    case kFillDefaultToolPath:
    case 1008:
    case kFillAlsoContours:
      FollowToolPathChoice(dialog, id);
      break;
    default:
      break;
  }
  return 1;
}

intptr_t Run(HWND parent, CutData* record, const char* name, DLGPROC procedure) {
  // A null record is refused before a dialog procedure could dereference g_record.
  if (record == nullptr) return -1;
  g_record = record;
  intptr_t result = host::AdjDialogBox(LibraryInstance(), name, parent, procedure);
  g_record = nullptr;
  return result;
}

}  // namespace

int32_t SortFlagsOf(int radio_id, bool tool_diameter, bool paragraphs) {
  int32_t f = radio_id == kSortHorizontal ? (kSortOn | kSortHorizontally)
              : radio_id == kSortVertical ? (kSortOn | kSortVertically)
              : radio_id == kSortNearest  ? (kSortOn | kSortNearestBit)
                                          : (kSortOn | kSortDatabaseOrder);
  if (tool_diameter) f |= kSortToolDiameterBit;
  if (paragraphs) f |= kSortParagraphsBit;
  // Database order by itself is 0x09 and collapses to 0, which drops the sort-on bit as well; with
  // paragraphs it stays 0x29.
  if ((f & kSortDatabaseOrder) && !(f & (kSortToolDiameterBit | kSortParagraphsBit))) f = 0;
  return f;
}

intptr_t RunSortDialog(HWND parent, CutData* record) { return Run(parent, record, kSortTemplate, SortDlgProc); }
intptr_t RunFillDialog(HWND parent, CutData* record) { return Run(parent, record, kFillTemplate, FillDlgProc); }
