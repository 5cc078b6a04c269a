#include "setup/move_control_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "generic/default_handlers.h"
#include "tesout/job.h"
#include "host/messages.h"
#include "tesout/driver.h"
#include "host/host.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/window.h"
#include "resources/plotparameters.h"
#include "setup/move_units.h"
#include "setup/pen_data.h"
#include "tesout/dialogs.h"

namespace {

using namespace resources;

constexpr int kRowsShownMax = 12;  // rows 0..11 are device-defined
// The rows with an edit field to read and show. The list below differs on purpose of use: rows 22,
// 23 and 25 are bounded without being read from a field, and row 26 is read but not bounded.
constexpr int kEditedRows[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 20, 21, 24, 26};
constexpr int kBoundedRows[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 20, 21, 22, 23, 24, 25};
// The row pair edits at which the own template is cut short, by (V + 1) / 2.
constexpr int kCutAtEdit[] = {1001, 1003, 1005, 1007, 1009, 1011};

// Ties a check box to its bit in the pause flags cell of the current column.
struct PauseBox {
  int id;
  int32_t bit;
};
constexpr PauseBox kPauseBoxes[] = {
    {kMovePauseCopies, 0x01}, {kMovePauseTools, 0x02}, {kMovePauseDepths, 0x04},
    {kMovePauseTiles, 0x08},  {kMovePausePens, 0x10},  {kMovePauseMaterials, 0x80},
};

constexpr int kNoRow = -1;  // no row corrected yet

struct MoveDialog {
  PenDataBlock block{};
  PenDataBlock limits{};
  MoveUnit units[kPenDataRows];
  int tool_count = 0;
  int variables = 0;             // V: rows the device defines
  int tool_rows[kToolColumns]{};  // device-defined rows each tool uses
  bool own_template = false;
  bool corrected = false;
  bool warning_pending = false;
  int first_corrected_row = kNoRow;
};
MoveDialog g_move;

int Column() { return CurrentToolColumn(); }
// A reference into the working copy for the column current at the time of the call. The column
// must be in range, which InitDialog ensures before the first Refresh.
int32_t& Cell(int row) { return g_move.block.rows[row][Column()]; }

// The format must take exactly one integer. Longer keys are cut at 31 characters.
std::string Key(const char* format, int n) {
  char key[32];
  std::snprintf(key, sizeof key, format, n);
  return key;
}

// The ini counts tools from 1, so column 0 reads "Tool 1 Type". Without an entry the column number
// serves as the kind.
int ToolKind(int column) { return host::GetIntDevice("TOOLS", Key("Tool %d Type", column + 1).c_str(), column); }
std::string ToolSection(int column) { return Key("Tool%d", column + 1); }

std::string ToolName(int column) {
  char name[41] = "";
  host::GetStringDevice("TOOLS", Key("Tool %d Name", column + 1).c_str(), name, sizeof name);
  char shown[41] = "";
  host::TStringforINI(name, shown, sizeof shown);
  return shown;
}

std::string ToolNotes(int column) {
  char notes[1000] = "";
  host::GetStringDevice(ToolSection(column).c_str(), "notes", notes, sizeof notes);
  return notes;
}

void Show(HWND dialog, int id, bool shown) {
  // The two templates have different controls; one that is absent is passed over, so callers need
  // not know which template is open.
  if (HWND control = ui::GetDlgItem(dialog, id)) ui::ShowWindow(control, shown ? SW_SHOW : SW_HIDE);
}

// A row's edit, spin, label, unit and frame.
void ShowRow(HWND dialog, int row, bool shown) {
  for (int base : {kMoveRowEdit, kMoveRowSpin, kMoveRowLabel, kMoveRowUnit, kMoveRowFrame}) {
    Show(dialog, base + row, shown);
  }
}

// Goes through the row's unit factor, as ReadValue does in the other direction. Both must use the
// same factor, or a value would change by being shown and read.
void ShowValue(HWND dialog, int row, int32_t value) {
  ui::SetDlgItemText(dialog, kMoveRowEdit + row, FormatMoveValue(value, g_move.units[row].factor).c_str());
}

int32_t ReadValue(HWND dialog, int row) {
  char text[64] = "";
  ui::GetDlgItemText(dialog, kMoveRowEdit + row, text, sizeof text);
  return ParseMoveValue(text, g_move.units[row].factor);
}

void ShowToolButtons(HWND dialog) {
  // All buttons are hidden first, so those beyond the device's tool count stay hidden.
  for (int c = 0; c < kToolColumns; ++c) Show(dialog, kMoveToolButton + c, false);
  for (int c = 0; c < g_move.tool_count; ++c) {
    Show(dialog, kMoveToolButton + c, true);
    std::string name = ToolName(c);
    // A tool without a name keeps the template's caption.
    if (!name.empty()) {
      ui::SetDlgItemText(dialog, kMoveToolButton + c, name.c_str());
      ui::SetDlgItemText(dialog, kMoveToolLabel + c, name.c_str());
    }
    // A tool that does not give its own count uses all the rows the device defines, so the
    // variables count must be loaded before this runs.
    g_move.tool_rows[c] = host::GetIntDevice(ToolSection(c).c_str(), "Variables", g_move.variables);
  }
}

// One V-line "label,unit,minimum,maximum" for row `row`: its bounds replace
// the limit rows' values, and its label and unit are shown.
void LoadVariableLine(HWND dialog, int row) {
  char line[1001] = "";
  host::GetStringDevice("MoveControl", Key("V%d", row + 1).c_str(), line, sizeof line);
  char label[30] = "", unit[30] = "";
  int minimum = 0, maximum = 0;
  // The widths of 29 leave room for the zero in the 30-byte buffers. Reading stops at the first
  // part that does not match: "Speed,cm,1" gives 3 and replaces the minimum alone, and an empty
  // label gives 0, leaving both limits as loaded.
  int n = std::sscanf(line, "%29[^,],%29[^,],%d,%d", label, unit, &minimum, &maximum);
  if (n >= 3) g_move.limits.rows[row][0] = minimum;
  if (n >= 4) g_move.limits.rows[row][1] = maximum;
  g_move.units[row] = MoveUnitOf(unit, host::GetUnits());
  char shown[31] = "";
  host::TStringforINI(label, shown, sizeof shown);
  ui::SetDlgItemText(dialog, kMoveRowLabel + row, shown);
  host::TStringforINI(g_move.units[row].label.c_str(), shown, sizeof shown);
  ui::SetDlgItemText(dialog, kMoveRowUnit + row, shown);
}

// The own template ends at the top of the first row pair that V leaves out.
void CutShort(HWND dialog) {
  // From 11 rows on the last pair is in use and nothing is cut; the table has no element for it
  // either.
  if (g_move.variables >= 11) return;
  RECT frame{}, edit{};
  // With 3 or 4 rows the index is 2, so the dialog ends at the top of control 1005. With none it
  // is 0, which is control 1001.
  HWND first_left_out = ui::GetDlgItem(dialog, kCutAtEdit[(g_move.variables + 1) / 2]);
  if (!ui::GetWindowRect(dialog, &frame) || !ui::GetWindowRect(first_left_out, &edit)) return;
  ui::MoveWindow(dialog, frame.left, frame.top, frame.right - frame.left, edit.top - frame.top, true);
}

void SetUpOwnTemplate(HWND dialog) {
  for (int row = 0; row < g_move.variables; ++row) LoadVariableLine(dialog, row);
  CutShort(dialog);
  Show(dialog, kMoveArcSupportBox, host::GetIntDevice("setup", "ArcSupport", 0) != 0);
}

void ShowRowsOfTool(HWND dialog) {
  // The count comes from the device ini and is clamped to the rows the template can show.
  int count = std::clamp(g_move.tool_rows[Column()], 0, kRowsShownMax);
  for (int row = 0; row < kRowsShownMax; ++row) {
    // A row whose label is empty stays hidden even when the tool's count includes it.
    bool labelled = !ui::DlgItemText(dialog, kMoveRowLabel + row).empty();
    ShowRow(dialog, row, row < count && labelled);
  }
}

// Shows the current column and fits the visible controls to the tool's kind. Field texts are
// overwritten from the working copy, so typed values must have been read before.
void Refresh(HWND dialog) {
  int kind = ToolKind(Column());
  ShowRow(dialog, kRowTrailingBlade, kind == 2 || kind == 3 || kind == 10 || kind == 11);
  ShowRow(dialog, 25, kind == 0 || kind == 2);
  Show(dialog, kMovePauseDepths, kind > 7);
  Show(dialog, kMovePauseTools, kind > 6);
  Show(dialog, kMovePauseMaterials, kind > 6);
  // This changes the data, not just the display: for other kinds the cell becomes 0, and for kind
  // 9 a nonzero value becomes 1. The next line does the same for kinds above 3.
  Cell(kRowKeptKind9) = kind == 9 && Cell(kRowKeptKind9) != 0;
  Cell(kRowKeptAbove3) = kind > 3 && Cell(kRowKeptAbove3) != 0;
  if (g_move.own_template) ShowRowsOfTool(dialog);
  for (int row : kEditedRows) ShowValue(dialog, row, Cell(row));
  for (const PauseBox& box : kPauseBoxes) ui::CheckDlgButton(dialog, box.id, (Cell(kRowPauseFlags) & box.bit) ? 1 : 0);
  ui::CheckDlgButton(dialog, kMoveOnOffBox, Cell(kRowOnOff) ? 1 : 0);
  ui::CheckDlgButton(dialog, kMoveArcSupportBox, Cell(kRowArcSupport) ? 1 : 0);
  // The notes button appears only when the tool has notes to show.
  Show(dialog, kMoveToolNotes, !ToolNotes(Column()).empty());
}

void InitDialog(HWND dialog, LPARAM mode) {
  // Paired with Orrin_ShowUI, which both ways of closing the dialog call.
  host::Orrin_HideUI();
  host::TranslateDialog(dialog);
  g_move = MoveDialog{};
  DEV_LoadPenData(&g_move.block);
  // Must come before SetUpOwnTemplate, whose variable lines replace some of these limits.
  g_move.limits = LoadMoveLimits();
  char caption[201] = "";
  // Without a plotter name the template's caption stays.
  if (host::GetStringDevice("setup", "plottername", caption, sizeof caption) > 0) ui::SetWindowText(dialog, caption);
  g_move.tool_count = std::clamp(host::GetIntDevice("TOOLS", "Number Of Tools", 4), 0, kToolColumns);
  g_move.own_template = mode == 1;
  g_move.variables = std::clamp(host::GetIntDevice("MoveControl", "Variables", 0), 0, kPenDataRows);
  // Needs the tool count and the variables count set just above.
  ShowToolButtons(dialog);
  if (g_move.own_template) SetUpOwnTemplate(dialog);
  // The current column may come from a device with more tools. It is brought back to the first one
  // before Cell uses it.
  if (Column() < 0 || Column() >= g_move.tool_count) {
    SetCurrentToolColumn(0);
    g_move.block.tool_kind = 0;
  }
  Refresh(dialog);
  ui::CheckRadioButton(dialog, kMoveToolButton, kMoveToolButton + kToolColumns - 1, kMoveToolButton + Column());
  ui::SetFocus(ui::GetDlgItem(dialog, IDOK));
}

void ReadFields(HWND dialog) {
  for (int row : kEditedRows) {
    // A row without a field in this template keeps its value.
    if (row != kRowOvercut && ui::GetDlgItem(dialog, kMoveRowEdit + row)) Cell(row) = ReadValue(dialog, row);
  }
  // Handled after the loop, because without a field of its own the overcut is derived from the
  // trailing blade as it stands then. For kind 3 a blade value of 50 gives 100; for other kinds it
  // is 0.
  if (ui::GetDlgItem(dialog, kMoveRowEdit + kRowOvercut)) {
    Cell(kRowOvercut) = ReadValue(dialog, kRowOvercut);
  } else {
    Cell(kRowOvercut) = ToolKind(Column()) == 3 ? 2 * Cell(kRowTrailingBlade) : 0;
  }
}

void BoundColumn() {
  int count = g_move.own_template ? std::min<int>(g_move.variables, std::size(kBoundedRows)) : std::size(kBoundedRows);
  for (int i = 0; i < count; ++i) {
    int row = kBoundedRows[i];
    int32_t bounded = Cell(row);
    if (bounded > g_move.limits.rows[row][1]) bounded = g_move.limits.rows[row][1];
    if (bounded < g_move.limits.rows[row][0]) bounded = g_move.limits.rows[row][0];
    if (bounded == Cell(row)) continue;
    Cell(row) = bounded;
    g_move.corrected = true;
    if (g_move.first_corrected_row == kNoRow) g_move.first_corrected_row = row;
  }
}

void WarnCorrected(HWND dialog) {
  // Handling messages while the warning is open could bring another click on OK or a tool button;
  // the flag keeps Accept from being entered again.
  g_move.warning_pending = true;
  ReportMessage(kMessageNotification, "(*v*)Tool Parameters OUT OF RANGE\nAuto Correction Implemented");
  g_move.warning_pending = false;
  // A row without a field in this template leaves the focus alone.
  if (HWND field = ui::GetDlgItem(dialog, kMoveRowEdit + g_move.first_corrected_row)) ui::SetFocus(field);
}

// OK or a tool button: the typed values go into the current column, bounded.
void Accept(HWND dialog, int id) {
  g_move.corrected = false;
  g_move.first_corrected_row = kNoRow;
  ReadFields(dialog);
  BoundColumn();
  bool tool_button = id != IDOK;
  if (tool_button) {
    SetCurrentToolColumn(id - kMoveToolButton);
    ui::CheckRadioButton(dialog, kMoveToolButton, kMoveToolButton + kToolColumns - 1, id);
  }
  if (tool_button || g_move.corrected) {
    Refresh(dialog);
    if (g_move.corrected) WarnCorrected(dialog);
    return;
  }
  DEV_WritePenData(&g_move.block);
  host::Orrin_ShowUI();
  ui::EndDialog(dialog, 1);
}

void ShowToolNotes(HWND dialog) {
  std::string notes = ToolNotes(Column());
  // Backslash works in place and needs a writable text with a terminating zero, hence the copy.
  std::vector<char> text(notes.begin(), notes.end());
  text.push_back('\0');
  Backslash(text.data());
  if (text[0] == '\0') return;
  char translated[1000] = "";
  host::TString(text.data(), translated, sizeof translated);
  host::TMessageBox(dialog, translated, ToolName(Column()).c_str(), MB_OK);
}

void ToggleRow(HWND dialog, int id, int row) {
  // The box is taken to still show its state from before the click: checked gives 0, unchecked
  // gives 1. The next line then sets the box to match the cell.
  Cell(row) = ui::IsDlgButtonChecked(dialog, id) ? 0 : 1;
  ui::CheckDlgButton(dialog, id, Cell(row) ? 1 : 0);
}

void TogglePause(HWND dialog, const PauseBox& box) {
  // Flips one bit and keeps the others: flags 0x05 become 0x07 when the tools box (0x02) is
  // pressed.
  Cell(kRowPauseFlags) ^= box.bit;
  ui::CheckDlgButton(dialog, box.id, (Cell(kRowPauseFlags) & box.bit) ? 1 : 0);
}

void OnCommand(HWND dialog, int id, int notification) {
  if (id == kMoveOnOffBox) return ToggleRow(dialog, id, kRowOnOff);
  if (id == kMoveArcSupportBox) return ToggleRow(dialog, id, kRowArcSupport);
  for (const PauseBox& box : kPauseBoxes)
    if (box.id == id) return TogglePause(dialog, box);
  if (id == kMoveToolNotes) return ShowToolNotes(dialog);
  // Ends with 1 just as OK does, but the working copy is not written.
  if (id == IDCANCEL) {
    host::Orrin_ShowUI();
    ui::EndDialog(dialog, 1);
    return;
  }
  bool accepts = id == IDOK || (id >= kMoveToolButton && id < kMoveToolButton + kToolColumns);
  // Other notifications of these buttons, such as focus changes, do not count as a press.
  if (accepts && notification == BN_CLICKED && !g_move.warning_pending) Accept(dialog, id);
}

// The spin bounds of a row: the limit rows, or fixed ones for the trailing
// blade and the overcut.
void SpinBounds(int row, int32_t* low, int32_t* high) {
  *low = g_move.limits.rows[row][0];
  *high = g_move.limits.rows[row][1];
  // These two rows ignore the limit rows when spun; the bounds of the limit rows still apply to
  // the rows BoundColumn goes through.
  if (row == kRowTrailingBlade) *low = 0, *high = 1000;
  if (row == kRowOvercut) *low = -32000, *high = 32000;
}

void OnSpin(HWND dialog, int code, HWND bar) {
  int step = code == SB_LINEUP ? 1 : code == SB_LINEDOWN ? -1 : 0;
  int row = ui::GetDlgCtrlID(bar) - kMoveRowSpin;
  // Also turns away controls that are no row's spin, before the row is used as an index.
  if (step == 0 || std::find(std::begin(kEditedRows), std::end(kEditedRows), row) == std::end(kEditedRows)) return;
  int32_t low, high;
  SpinBounds(row, &low, &high);
  // ScrollInt works on a whole number in the field, so the value is put there unscaled first. The
  // result is then shown again through the row's unit factor.
  ui::SetDlgItemInt(dialog, kMoveRowEdit + row, static_cast<unsigned>(ReadValue(dialog, row)), true);
  ShowValue(dialog, row, ScrollInt(dialog, kMoveRowEdit + row, 0, step, high, low));
}

}  // namespace

intptr_t MoveCtrlDlgProc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog, lparam);
      // 0 keeps the focus that InitDialog has set on OK.
      return 0;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wparam), HIWORD(wparam));
      return 1;
    case WM_VSCROLL:
      OnSpin(dialog, LOWORD(wparam), reinterpret_cast<HWND>(lparam));
      return 1;
    // Redraws from the working copy, so text typed but not yet accepted is replaced.
    case kMoveControlRefresh:
      Refresh(dialog);
      return 1;
    default:
      return 0;
  }
}
