#include "routing/tool_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/messages.h"
#include "host/number_fields.h"
#include "host/host.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"
#include "platform/ui/resources/module_instance.h"
#include "resources/tool_pictures.h"
#include "resources/tools.h"
#include "routing/tool_library.h"
#include "routing/tool_types.h"

namespace {

using namespace resources;

constexpr double kLengthStep = 0.1;  // display units
constexpr double kMinLength = 0.001, kMaxLength = 10.0;  // cm
constexpr double kMinAngle = 5.0, kMaxAngle = 160.0;     // degrees, as shown
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr int kTypeNameBytes = 40;

// One tool of the library as the dialog holds it until OK.
struct Entry {
  ToolData tool{};
  std::string name;
  std::string stored;    // the entry's text as read, written back when untouched
  bool edited = false;   // written through WriteToolEntry on OK
};

struct ToolDialogState {
  int unit = kUnitInches;
  std::vector<Entry> tools;
  int selected = 0;  // 1-based, 0 none
  ToolData work{};   // the working tool
};
// Shared by all the handlers, so only one such dialog can run at a time; InitDialog clears it on
// each opening.
ToolDialogState g_tools;

// In the same order as the defaults array in ShowWorkingTool, which is read with the same index.
const int kDimensionField[4] = {kToolD1, kToolH1, kToolD2, kToolH2};

// Falls back to the first type for an unknown code, such as the 0 of an empty working tool.
// ShowWorkingTool relies on this, as it uses the type's entry without a null test.
int ShownType() {
  int type = g_tools.work.Type;
  return FindToolType(type) != nullptr ? type : kToolFirstType;
}

// The H2 control shows an angle for the angle types and a length for the others, so callers ask
// here before choosing a unit, step and range.
bool AngleField(int id) { return id == kToolH2 && IsAngleType(ShownType()); }
// The angle as the user sees it: half the stored angle for the engraver.
double ShownAngle(double stored) { return ShownType() == kToolEngraver ? stored / 2.0 : stored; }

void ShowControl(HWND dialog, int id, bool show) { ui::ShowWindow(ui::GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE); }

void ShowAngle(HWND dialog) { SetLengthField(dialog, kToolH2, ShownAngle(g_tools.work.H2), kUnitPlainNumber); }
void ShowLength(HWND dialog, int id, float cm) { SetLengthField(dialog, id, cm, g_tools.unit); }

// Any id other than the first three gives H2, so pass only the ids of the four dimension fields.
float* Dimension(int id) {
  switch (id) {
    case kToolD1: return &g_tools.work.D1;
    case kToolH1: return &g_tools.work.H1;
    case kToolD2: return &g_tools.work.D2;
    default: return &g_tools.work.H2;
  }
}

void ShowWorkingTool(HWND dialog) {
  int type = ShownType();
  // Stores the fallback type in the working tool as well, so a later Change or Add does not save
  // an unknown code.
  g_tools.work.Type = static_cast<int16_t>(type);
  const ToolTypeInfo* info = FindToolType(type);
  const float defaults[4] = {info->d1, info->h1, info->d2, info->h2};
  ui::InvalidateRect(ui::GetDlgItem(dialog, kToolPicture), nullptr, true);
  // The position is counted from the first type code, so type 12 selects item 2.
  ui::SendDlgItemMessage(dialog, kToolTypeList, CB_SETCURSEL, static_cast<WPARAM>(type - kToolFirstType), 0);
  for (int i = 0; i < 4; ++i) {
    int id = kDimensionField[i];
    // A default of 0 marks a dimension the type does not have. Its field, spin bar and label are
    // hidden, and its value is cleared so that nothing left from another type is saved.
    bool used = defaults[i] != 0.0f;
    for (int part : {id, id + kToolBarOffset, id + kToolLabelOffset}) ShowControl(dialog, part, used);
    if (!used) {
      *Dimension(id) = 0.0f;
      continue;
    }
    if (AngleField(id)) {
      ui::SetDlgItemText(dialog, id + kToolLabelOffset, "A:");
      ShowAngle(dialog);
    } else {
      if (id == kToolH2) ui::SetDlgItemText(dialog, id + kToolLabelOffset, "H2:");
      ShowLength(dialog, id, *Dimension(id));
    }
  }
  ui::SetDlgItemInt(dialog, kToolTurret, static_cast<unsigned>(g_tools.work.Turret), true);
}

int ListSelection(HWND dialog) {
  LRESULT i = ui::SendDlgItemMessage(dialog, kToolList, LB_GETCURSEL, 0, 0);
  // Turns the list's index from 0 into a tool number from 1; the list's error value of -1 becomes
  // 0, meaning none.
  return i < 0 ? 0 : static_cast<int>(i) + 1;
}

void Refresh(HWND dialog) {
  g_tools.selected = ListSelection(dialog);
  // The list box and the vector are filled separately, so the number is checked against the vector
  // before it is used as an index.
  bool any = g_tools.selected > 0 && g_tools.selected <= static_cast<int>(g_tools.tools.size());
  ui::EnableWindow(ui::GetDlgItem(dialog, kToolChange), any);
  ui::EnableWindow(ui::GetDlgItem(dialog, kToolDelete), any);
  // Overwrites the working tool, so field edits not yet stored with Change or Add are dropped
  // here. With no selection it becomes an empty tool of the first type.
  g_tools.work = any ? g_tools.tools[static_cast<std::size_t>(g_tools.selected - 1)].tool : ToolData{};
  ShowWorkingTool(dialog);
  ui::SetDlgItemText(dialog, kToolName, any ? g_tools.tools[static_cast<std::size_t>(g_tools.selected - 1)].name.c_str() : "");
}

void ReadLibrary() {
  g_tools.tools.clear();
  int n = ToolCount();
  for (int i = 1; i <= n; ++i) {
    Entry e;
    char name[kToolNameBytes];
    ReadToolEntry(i, &e.tool, name);
    e.name = name;
    char key[16], stored[256] = "";
    std::snprintf(key, sizeof key, "T%d", i);
    host::GetStringHarlund(kToolsSection, key, stored, sizeof stored);
    // The raw text is kept next to the parsed tool so that an untouched entry can be written back
    // exactly as it was read.
    e.stored = stored;
    g_tools.tools.push_back(e);
  }
}

void FillTypeList(HWND dialog) {
  for (int type = kToolFirstType; type <= kToolLastType; ++type) {
    char name[kTypeNameBytes] = "";
    host::TLoadString(LibraryInstance(), ToolTypeNameId(type), name, sizeof name);
    if (name[0] == '\0') continue;
    LRESULT at = ui::SendDlgItemMessage(dialog, kToolTypeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // TypeChanged takes the type code from this data, so it does not depend on the item's
    // position.
    ui::SendDlgItemMessage(dialog, kToolTypeList, CB_SETITEMDATA, static_cast<WPARAM>(at), type);
  }
}

void InitDialog(HWND dialog) {
  host::TranslateDialog(dialog);
  // The reset comes first because it would also wipe the unit and the tools. Both lists must be
  // filled before Refresh, which reads the selection of one and sets that of the other.
  g_tools = ToolDialogState{};
  g_tools.unit = host::GetUnits();
  FillTypeList(dialog);
  ReadLibrary();
  LoadToolListBox(ui::GetDlgItem(dialog, kToolList), 0);
  Refresh(dialog);
}

// H1 of an angle type from its diameters and angle, held within the field's range.
void HeightFromAngle() {
  ToolData& w = g_tools.work;
  // H2 is the full angle of the cone, so half of it is used. With D1 = 1, D2 = 0 and 90 degrees
  // the tangent is 1 and H1 becomes 0.5.
  double t = std::tan(w.H2 / 2.0 / kDegreesPerRadian);
  // Written as a negated test so that a NaN is refused along with zero and negative tangents; H1
  // then keeps its value.
  if (!(t > 0.0)) return;
  double h1 = (w.D1 - w.D2) / 2.0 / t;
  w.H1 = static_cast<float>(h1 < kMinLength ? kMinLength : h1 > kMaxLength ? kMaxLength : h1);
}

void AngleFromHeight() {
  ToolData& w = g_tools.work;
  // The inverse of HeightFromAngle: D1 = 1, D2 = 0 and H1 = 0.5 give 90 degrees. A height of 0
  // would divide by zero, so 90 is used instead.
  w.H2 = w.H1 > 0.0f ? static_cast<float>(2.0 * std::atan((w.D1 - w.D2) / (2.0 * w.H1)) * kDegreesPerRadian) : 90.0f;
}

// Re-reads field id after the user left it (direction 0) or stepped it
// (+1, -1), and keeps the angle types' height and angle consistent.
void Reread(HWND dialog, int id, int direction) {
  if (id == kToolTurret) {
    BOOL ok = FALSE;
    int turret = static_cast<int>(ui::GetDlgItemInt(dialog, id, &ok, true)) + direction;
    // Text that is not a number restores the previous turret and ignores the step.
    if (!ok) turret = g_tools.work.Turret;
    // The limit also keeps the number within the 16-bit field it is stored in.
    turret = turret < 0 ? 0 : turret > kMaxTurret ? kMaxTurret : turret;
    g_tools.work.Turret = static_cast<int16_t>(turret);
    ui::SetDlgItemInt(dialog, id, static_cast<unsigned>(turret), true);
    return;
  }
  bool angle_type = IsAngleType(ShownType());
  if (AngleField(id)) {
    double shown = ReadLengthField(dialog, id, direction, kMaxAngle, kMinAngle, kUnitPlainNumber);
    // The engraver's field shows half of the stored angle, so 30 typed is stored as 60. ShownAngle
    // does the reverse.
    g_tools.work.H2 = static_cast<float>(ShownType() == kToolEngraver ? shown * 2.0 : shown);
    HeightFromAngle();
    ShowLength(dialog, kToolH1, g_tools.work.H1);
    ShowAngle(dialog);
  } else {
    *Dimension(id) = static_cast<float>(
        ReadLengthField(dialog, id, direction * kLengthStep, kMaxLength, kMinLength, g_tools.unit));
    // Of the linked values one has to give way. A new angle or D2 moves the height, while a new D1
    // or H1 moves the angle.
    if (angle_type && id == kToolD2) HeightFromAngle();
    if (angle_type && (id == kToolD1 || id == kToolH1)) {
      AngleFromHeight();
      ShowAngle(dialog);
    }
    // A V-bit's height is tied to its diameter: a D1 of 1 sets H1 to 0.5. The call after this
    // block shows the result.
    if (ShownType() == kToolVBit && id == kToolD1) g_tools.work.H1 = g_tools.work.D1 / 2.0f;
  }
  ShowLength(dialog, kToolH1, g_tools.work.H1);
}

std::string NameField(HWND dialog) {
  // The buffer cuts the name to 79 characters, the longest the library allows.
  char name[kToolNameBytes] = "";
  ui::GetDlgItemText(dialog, kToolName, name, sizeof name);
  return name;
}

void SetListItem(HWND dialog, int index, const std::string& name, bool replace) {
  // A list box has no message to change an item's text, so the item is deleted and inserted again.
  // That loses the selection, which is set again below; doing so from code sends no LBN_SELCHANGE,
  // so Refresh does not run.
  if (replace) ui::SendDlgItemMessage(dialog, kToolList, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  ui::SendDlgItemMessage(dialog, kToolList, LB_INSERTSTRING, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(name.c_str()));
  ui::SendDlgItemMessage(dialog, kToolList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void Change(HWND dialog) {
  int s = g_tools.selected;
  if (s < 1 || s > static_cast<int>(g_tools.tools.size())) return;
  Entry& e = g_tools.tools[static_cast<std::size_t>(s - 1)];
  e.tool = g_tools.work;
  e.name = NameField(dialog);
  // Makes WriteLibrary write this entry from its values and not from the text first read.
  e.edited = true;
  SetListItem(dialog, s - 1, e.name, true);
}

void Add(HWND dialog) {
  int s = g_tools.selected;
  if (s < 1 || s > static_cast<int>(g_tools.tools.size())) return;
  if (static_cast<int>(g_tools.tools.size()) >= kMaxTools) {
    ReportMessage(kMessageNotification, "(*v*)The tool library is full: it holds at most %d tools.", kMaxTools);
    return;
  }
  Entry e;
  e.tool = g_tools.work;
  e.name = NameField(dialog);
  e.edited = true;
  // The index s lies just behind the selected tool, whose number is s, so the new tool gets number
  // s + 1.
  g_tools.tools.insert(g_tools.tools.begin() + s, e);
  // Every tool after the new one moves up a number.
  for (std::size_t i = static_cast<std::size_t>(s); i < g_tools.tools.size(); ++i) g_tools.tools[i].edited = true;
  SetListItem(dialog, s, e.name, false);
  // The working tool already equals the new entry, so no Refresh is needed.
  g_tools.selected = s + 1;
}

void Delete(HWND dialog) {
  int s = g_tools.selected;
  if (s < 1 || s > static_cast<int>(g_tools.tools.size())) return;
  g_tools.tools.erase(g_tools.tools.begin() + (s - 1));
  // The tools behind the deleted one move down a number and are marked to be written through
  // WriteToolEntry under it.
  for (std::size_t i = static_cast<std::size_t>(s - 1); i < g_tools.tools.size(); ++i) g_tools.tools[i].edited = true;
  ui::SendDlgItemMessage(dialog, kToolList, LB_DELETESTRING, static_cast<WPARAM>(s - 1), 0);
  int n = static_cast<int>(g_tools.tools.size());
  // After the last tool is deleted the one before it is selected. When none is left s is 0, the
  // index -1 clears the selection, and Refresh shows an empty tool.
  if (s > n) s = n;
  ui::SendDlgItemMessage(dialog, kToolList, LB_SETCURSEL, static_cast<WPARAM>(s - 1), 0);
  Refresh(dialog);
}

// Writes the library: edited and moved entries through the store, the
// others as they were read.
void WriteLibrary() {
  for (std::size_t i = 0; i < g_tools.tools.size(); ++i) {
    const Entry& e = g_tools.tools[i];
    int number = static_cast<int>(i) + 1;
    if (e.edited) {
      WriteToolEntry(number, &e.tool, e.name.c_str());
    } else {
      char key[16];
      std::snprintf(key, sizeof key, "T%d", number);
      // Only entries still at their original number get here, as Add and Delete mark those they
      // move.
      host::WriteStringHarlund(kToolsSection, key, e.stored.c_str());
    }
  }
  host::WriteIntHarlund(kToolsSection, "Tools", static_cast<int>(g_tools.tools.size()));
  // Saved as a number from 1, or 0 when nothing is selected.
  host::WriteIntHarlund(kToolsSection, "CurrentTool", g_tools.selected);
}

void TypeChanged(HWND dialog) {
  LRESULT at = ui::SendDlgItemMessage(dialog, kToolTypeList, CB_GETCURSEL, 0, 0);
  if (at < 0) return;
  g_tools.work.Type = static_cast<int16_t>(ui::SendDlgItemMessage(dialog, kToolTypeList, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
  // Replaces the working tool's values with those of the new type before they are shown. The tool
  // in the list stays as it is until Change.
  ApplyToolTypeDefaults(&g_tools.work);
  ShowWorkingTool(dialog);
}

// Needs the ids from kToolD1 to kToolTurret to be consecutive, with no other control among them.
bool IsToolField(int id) { return id >= kToolD1 && id <= kToolTurret; }

void OnCommand(HWND dialog, int id, int code) {
  if (IsToolField(id)) {
    // Waits until the field loses the focus, so a half-typed number is not forced into range.
    if (code == EN_KILLFOCUS) Reread(dialog, id, 0);
    return;
  }
  switch (id) {
    case kToolList:
      if (code == LBN_SELCHANGE) Refresh(dialog);
      break;
    case kToolTypeList:
      if (code == CBN_SELCHANGE) TypeChanged(dialog);
      break;
    case kToolChange: Change(dialog); break;
    case kToolAdd: Add(dialog); break;
    case kToolDelete: Delete(dialog); break;
    case IDOK:
      WriteLibrary();
      ui::EndDialog(dialog, 1);
      break;
    case IDCANCEL:
      ui::EndDialog(dialog, 0);
      break;
    default:
      break;
  }
}

void OnScroll(HWND dialog, WPARAM wparam, LPARAM lparam) {
  int id = ui::GetDlgCtrlID(reinterpret_cast<HWND>(lparam)) - kToolBarOffset;
  // Also turns away bars that do not belong to a field, since their reduced id falls outside the
  // range.
  if (!IsToolField(id)) return;
  int code = LOWORD(wparam);
  if (code == SB_LINEUP) Reread(dialog, id, 1);
  if (code == SB_LINEDOWN) Reread(dialog, id, -1);
}

void OnDrawItem(const DRAWITEMSTRUCT* draw) {
  // Drawing requests for a mere focus or selection change are ignored, as the picture does not
  // depend on them.
  if (draw == nullptr || draw->CtlID != static_cast<unsigned>(kToolPicture) || (draw->itemAction & ODA_DRAWENTIRE) == 0) {
    return;
  }
  char name[16];
  // The picture's name is built from the type code, for example TOOL11 for the V-bit.
  std::snprintf(name, sizeof name, "TOOL%d", ShownType());
  DrawToolPicture(draw->hDC, name, 1, 1, draw->rcItem);
}

}  // namespace

intptr_t TES_API ToolDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog);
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

// Gives 1 after OK and 0 after Cancel; the routing dialog reloads its tool list only for a result
// of at least 1.
intptr_t RunToolDialog(HWND parent) { return host::AdjDialogBox(LibraryInstance(), kToolsTemplate, parent, ToolDlg); }
