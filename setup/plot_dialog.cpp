#include "setup/plot_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tesout/job.h"
#include "host/messages.h"
#include "tesout/driver.h"
#include "tesout/device_in_use.h"
#include "host/host.h"
#include "jobcontrol/tile_data.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/window.h"
#include "resources/cut.h"
#include "platform/ui/resources/module_instance.h"
#include "resources/setupdlg.h"
#include "setup/option_dialogs.h"
#include "setup/profile_writes.h"
#include "generic/device_settings.h"
#include "generic/scan_ints.h"
#include "tesout/dialogs.h"

namespace {

using namespace resources;

constexpr int kTurntableKind = 12;
constexpr int kPassesKind = 2;
constexpr int kMaxTools = 4;
constexpr int kMaxCopies = 100;
constexpr int32_t kSortBit = 0x01, kSmartCutBit = 0x20;
constexpr int32_t kEngraveBit = 0x001, kToolPathsSetBit = 0x100;
constexpr int kCutDataValuesNeeded = 23;  // fewer stored values give the default record

// One static instance serves the dialog, so only one can be open at a time; InitDialog resets it.
struct PlotDialog {
  CutData* record = nullptr;
  int32_t weed_margin = 0;   // thousandths of an inch
  int32_t host_x_move = 0;   // where the host's next job starts
  int32_t host_y_move = 0;
  int32_t page_length = 0;
  int32_t page_width = 0;
  int32_t vertical_overlap = 0;
  int32_t stack_maximum = 1;
  bool turntable = false;
};
PlotDialog g_plot;

CutData& Record() { return *g_plot.record; }

std::string Key(const char* format, int n) {
  char key[32];
  std::snprintf(key, sizeof key, format, n);
  return key;
}
// The record counts tools from 0, the ini from 1: tool 0 reads "Tool 1 Type" and section "Tool1".
int ToolNumber() { return Record().tool + 1; }
int ToolKind() { return host::GetIntDevice("TOOLS", Key("Tool %d Type", ToolNumber()).c_str(), 0); }
std::string ToolNotes(int chars) {
  std::vector<char> notes(chars + 1, '\0');
  host::GetStringDevice(Key("Tool%d", ToolNumber()).c_str(), "notes", notes.data(), chars + 1);
  return notes.data();
}

HWND Item(HWND d, int id) { return ui::GetDlgItem(d, id); }
void Show(HWND d, int id, bool shown) { ui::ShowWindow(Item(d, id), shown ? SW_SHOW : SW_HIDE); }
void ShowAll(HWND d, std::initializer_list<int> ids, bool shown) {
  for (int id : ids) Show(d, id, shown);
}
bool Checked(HWND d, int id) { return ui::IsDlgButtonChecked(d, id) != 0; }
void Check(HWND d, int id, bool on) { ui::CheckDlgButton(d, id, on ? 1 : 0); }

// The fine flag picks a second pair of converters, used for dash and blank with a turntable;
// ReadLength must get the same choice, or the text goes through the wrong converter.
void ShowLength(HWND d, int id, int32_t value, bool fine = false) {
  char text[64] = "";
  if (fine) {
    host::LongToFloatString2(value, text, sizeof text);
  } else {
    host::LongtoFloatString(value, text, sizeof text);
  }
  ui::SetDlgItemText(d, id, text);
}
int32_t ReadLength(HWND d, int id, bool fine = false) {
  char text[64] = "";
  ui::GetDlgItemText(d, id, text, sizeof text);
  return fine ? host::FloatStringToLong(text) : host::FloatStringtoLongString(text);
}
int32_t ReadInt(HWND d, int id) {
  char text[32] = "";
  ui::GetDlgItemText(d, id, text, sizeof text);
  long long v = std::strtoll(text, nullptr, 10);
  // Clamped before the cast, so 99999999999 becomes 2147483647; text without a number reads as 0.
  return static_cast<int32_t>(v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : v);
}
void ShowInt(HWND d, int id, int32_t v) { ui::SetDlgItemInt(d, id, static_cast<unsigned>(v), true); }

void UpdateStackMaximum(HWND d) {
  int32_t box[4] = {0, 0, 0, 0};
  if (host::Services().Find_Objects_BBox) host::Services().Find_Objects_BBox(Record().cut_area, box);
  // A box of {0, 0, 500, 200} gives 200, or 500 with the axes swapped; without the host service
  // the box stays zero and so does the size.
  int32_t size = Record().axis_swap ? box[2] - box[0] : box[3] - box[1];
  g_plot.stack_maximum = StackMaximum(Record(), size, g_plot.vertical_overlap, g_plot.weed_margin, g_plot.page_width);
  // The record and the field both jump to the new maximum, replacing the stack size held before.
  Record().stack_size = g_plot.stack_maximum;
  ShowInt(d, kCutStackSize, g_plot.stack_maximum);
}

void LabelFor(HWND d, int id, const char* text) {
  char shown[80] = "";
  host::TString(text, shown, sizeof shown);
  ui::SetDlgItemText(d, id, shown);
}

// Adapts the controls to the kind of the selected tool. The pounce state is taken from the box,
// not the record, so a caller holding it only in the record must set the box first, as Reload
// does.
void ApplyToolControls(HWND d) {
  int k = ToolKind();
  ShowAll(d, {kCutPassesLabel, kCutPasses, kCutPassesSpin}, k == kPassesKind);
  if (k == kPassesKind && ReadInt(d, kCutPasses) < 1) ShowInt(d, kCutPasses, 1);
  Show(d, kCutToolNotes, !ToolNotes(255).empty());
  Show(d, kCutPounce, k != kPassesKind);
  // Unchecking comes before the box is read, so a tool that cuts in passes leaves pounce off in
  // the record.
  if (k == kPassesKind) Check(d, kCutPounce, false);
  Record().pounce = Checked(d, kCutPounce);
  ShowAll(d, {kCutDashLabel, kCutDash, kCutDashSpin, kCutBlankLabel, kCutBlank, kCutBlankSpin}, Record().pounce != 0);
  g_plot.turntable = k == kTurntableKind;
  LabelFor(d, kCutDashLabel, g_plot.turntable ? "(*v*)Rotation:" : "(*v*)Dash:");
  LabelFor(d, kCutBlankLabel, g_plot.turntable ? "(*v*)Segments:" : "(*v*)Blank:");
  LabelFor(d, kCutPounce, g_plot.turntable ? "(*v*)Turntable:" : "(*v*)Pounce:");
}

void ShowCopiesControls(HWND d) {
  // Spacing and stacking need at least two copies; the stack box is only disabled, so its state is
  // kept.
  bool several = Record().copies > 1;
  ShowAll(d, {kCutXSpaceLabel, kCutXSpace, kCutXSpaceSpin}, several);
  ui::EnableWindow(Item(d, kCutStack), several);
}

void ApplyStack(HWND d) {
  // Reads the box, so the box must already show the record's value, or that value is lost.
  Record().stack = Checked(d, kCutStack);
  UpdateStackMaximum(d);
  ShowAll(d, {kCutYSpaceLabel, kCutYSpace, kCutYSpaceSpin, kCutStackSizeLabel, kCutStackSize, kCutStackSizeSpin},
          Record().stack != 0);
}

void ApplyEngrave(HWND d) {
  // Engraving and a weed border exclude each other: the engrave bit clears the border and locks
  // its box.
  if (Record().fill_flags & kEngraveBit) Record().weed_border = 0;
  Check(d, kCutWeedBorder, Record().weed_border != 0);
  ui::EnableWindow(Item(d, kCutWeedBorder), !(Record().fill_flags & kEngraveBit));
}

void FillToolList(HWND d) {
  ui::SendDlgItemMessage(d, kCutTool, CB_RESETCONTENT, 0, 0);
  int count = host::GetIntDevice("TOOLS", "Number Of Tools", kMaxTools);
  // A stored count of 7 lists 4 tools and a negative one lists none.
  count = count < 0 ? 0 : count > kMaxTools ? kMaxTools : count;
  for (int i = 0; i < count; ++i) {
    char name[41] = "", shown[41] = "";
    host::GetStringDevice("TOOLS", Key("Tool %d Name", i + 1).c_str(), name, sizeof name);
    host::TStringforINI(name, shown, sizeof shown);
    // A tool without a name is listed by its number.
    std::string entry = shown[0] ? std::string(shown) : "Tool " + std::to_string(i + 1);
    ui::SendDlgItemMessage(d, kCutTool, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
  }
  ui::SendDlgItemMessage(d, kCutTool, CB_SETCURSEL, Record().tool, 0);
}

void ReadPage() {
  PageSetting page = ReadPageSetting();
  if (page.fields >= 2) {
    g_plot.page_length = page.length;
    g_plot.page_width = page.width;
  }
}

void ShowFields(HWND d) {
  bool fine = ToolKind() == kTurntableKind;
  ShowLength(d, kCutDash, Record().dash, fine);
  ShowLength(d, kCutBlank, Record().blank, fine);
  ShowLength(d, kCutXMove, Record().x_move);
  ShowLength(d, kCutYMove, Record().y_move);
  ShowLength(d, kCutXSpace, Record().x_space);
  ShowLength(d, kCutYSpace, Record().y_space);
  ShowInt(d, kCutCopies, Record().copies);
  if (Record().stack_size > g_plot.stack_maximum) Record().stack_size = g_plot.stack_maximum;
  ShowInt(d, kCutStackSize, Record().stack_size);
  // A tool that cuts in passes makes at least one (the default record says 0).
  ShowInt(d, kCutPasses, ToolKind() == kPassesKind && Record().passes < 1 ? 1 : Record().passes);
}

void ShowChoices(HWND d) {
  CutData& r = Record();
  // Smoothing holds the button's id itself, the cut area an id whose positive sign means the
  // Selected box is checked, and the start point an offset from the first button.
  ui::CheckRadioButton(d, kCutSmoothLow, kCutSmoothHigh, r.smoothing);
  ui::CheckRadioButton(d, kCutAreaPage, kCutAreaSignBlank, std::abs(r.cut_area));
  ui::CheckRadioButton(d, kCutStartCurrent, kCutStartRight, kCutStartCurrent + r.start_point);
  Check(d, kCutSelected, r.cut_area > 0);
  Check(d, kCutStack, r.stack != 0);
  Check(d, kCutMirror, r.mirror != 0);
  Check(d, kCutAxisSwap, r.axis_swap != 0);
  Check(d, kCutSort, (r.sort_flags & kSortBit) != 0);
  Check(d, kCutByColour, r.cut_by_colour != 0);
  Check(d, kCutEngrave, (r.fill_flags & kEngraveBit) != 0);
  bool jog = host::GetIntDevice("setup", "Jog", 1) != 0;
  Show(d, kCutJog, jog);
  // A device with Jog set to 0 hides the box, so a stored jog is cleared rather than left on
  // unseen.
  if (!jog) r.jog = 0;
  Check(d, kCutJog, r.jog != 0);
}

void Reload(HWND d) {
  ReadPage();
  TileData tile{};
  LoadTileData(&tile);
  g_plot.vertical_overlap = tile.vertical_overlap;
  // A stored record that does not parse gives the defaults, with a notice
  // (an absent one is a device never set up: the defaults, silently).
  int values = LoadCutData(g_plot.record);
  if (values >= 0 && values < kCutDataValuesNeeded) ReportMessage(kMessageNotification, "(*v*)Using Default Cut Data");
  FillToolList(d);
  // A start of 0, 0 counts as no position from the host: the stored moves stay, and the flatbed is
  // reset if the host offers that. Otherwise the host's start replaces what LoadCutData put in the
  // record, so this must follow it.
  if (g_plot.host_x_move == 0 && g_plot.host_y_move == 0) {
    Show(d, kCutNewPage, false);
    if (host::Services().ResetFlatBed) host::Services().ResetFlatBed();
  } else {
    Record().x_move = g_plot.host_x_move;
    Record().y_move = g_plot.host_y_move;
  }
  Check(d, kCutPounce, Record().pounce != 0);
  ApplyToolControls(d);
  ShowAll(d, {kCutStackSizeLabel, kCutStackSize, kCutStackSizeSpin}, Record().stack != 0);
  ShowCopiesControls(d);
  // The maximum comes first because ShowFields limits the stack size to it, and ShowChoices must
  // precede ApplyStack, which reads the stack box back into the record.
  UpdateStackMaximum(d);
  ShowFields(d);
  ShowChoices(d);
  ApplyStack(d);
  ApplyEngrave(d);
}

void FillDeviceList(HWND d) {
  int count = host::GetIntHarlund("plottersetup", "NumberDevices", 0);
  for (int i = 0; i < count; ++i) {
    char path[260];
    host::GGetPathDeviceInI(path, sizeof path, i);
    char name[201] = "";
    host::GetStringDevice("setup", "plottername", name, sizeof name);
    ui::SendDlgItemMessage(d, kCutDevice, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
  // Called after the loop, which has been through the listed devices; the index it returns is the
  // one to select, and Reload reads the device settings next.
  int used = SelectDeviceInUse(host::Services());
  ui::SendDlgItemMessage(d, kCutDevice, CB_SETCURSEL, used, 0);
}

void InitDialog(HWND d, LPARAM parameter) {
  host::Orrin_HideUI();
  g_plot = PlotDialog{};
  host::TranslateDialog(d);
  g_plot.record = reinterpret_cast<CutData*>(parameter);
  // The host passes the weed margin in blank and its start in the move words. Reload overwrites
  // the record, so they are saved first.
  g_plot.weed_margin = Record().blank;
  g_plot.host_x_move = Record().x_move;
  g_plot.host_y_move = Record().y_move;
  FillDeviceList(d);
  Reload(d);
  ui::SetFocus(Item(d, kCutTool));
}

// The eight number fields and the passes into the record.
void ReadFields(HWND d) {
  CutData& r = Record();
  // ShowFields picks its converter by the same test, so dash and blank are read the way they were
  // written.
  bool fine = ToolKind() == kTurntableKind;
  r.dash = ReadLength(d, kCutDash, fine);
  r.blank = ReadLength(d, kCutBlank, fine);
  r.x_move = ReadLength(d, kCutXMove);
  r.y_move = ReadLength(d, kCutYMove);
  r.x_space = ReadLength(d, kCutXSpace);
  r.y_space = ReadLength(d, kCutYSpace);
  r.copies = ReadInt(d, kCutCopies);
  r.stack_size = ReadInt(d, kCutStackSize);
  r.passes = static_cast<int32_t>(std::strtoul(ui::DlgItemText(d, kCutPasses).c_str(), nullptr, 10));
  r.host_flag = 0;
  // Bit 0x20 of the sort flags is the paragraphs box of the Sort dialog; its state is also kept as
  // an application setting.
  StoreApplicationString("TextCompose", "SmartCut", (r.sort_flags & kSmartCutBit) ? "100000" : "0");
}

// Copies, stack size and passes outside their ranges are reset to the
// nearest limit with the range notice; the first such field gets the focus
// and the dialog stays. Returns whether all were within.
bool CountsWithinRange(HWND d) {
  CutData& r = Record();
  // The pointers aim into the record, so a reset value lands there directly. A field not in use is
  // passed over: passes of 0 do not block a tool of another kind.
  struct Count {
    int id;
    int32_t* value;
    int32_t low, high;
    bool used;
  } counts[] = {{kCutCopies, &r.copies, 1, kMaxCopies, true},
                {kCutStackSize, &r.stack_size, 1, g_plot.stack_maximum, r.stack != 0},
                {kCutPasses, &r.passes, 1, kMaxCopies, ToolKind() == kPassesKind}};
  for (Count& c : counts) {
    // 250 copies become 100 and the function returns false, so the user sees the corrected value
    // and must confirm again.
    if (!c.used || (*c.value >= c.low && *c.value <= c.high)) continue;
    *c.value = *c.value < c.low ? c.low : c.high;
    ShowInt(d, c.id, *c.value);
    char text[80] = "";
    host::TString("(*v*)Resetting value to range limit.", text, sizeof text);
    host::TMessageBox(d, text, "(*v*)Plot", MB_OK | MB_ICONEXCLAMATION);
    ui::SetFocus(Item(d, c.id));
    return false;
  }
  return true;
}

// Undoes the Orrin_HideUI of InitDialog, so a dialog that got that far must end through here and
// not by a bare EndDialog.
void Close(HWND d, intptr_t result) {
  host::Orrin_ShowUI();
  ui::EndDialog(d, result);
}

void ChangeDevice(HWND d, int device) {
  char path[260];
  host::GGetPathDeviceInI(path, sizeof path, device);
  StoreApplicationString("plottersetup", "DeviceUsed", std::to_string(device).c_str());
  // Zeroing the host's start makes Reload keep the moves stored for the new device; the driver
  // must load before that, and a failure closes the dialog as cancelled.
  g_plot.host_x_move = g_plot.host_y_move = 0;
  if (DEV_Load() == 0) return Close(d, 0);
  Reload(d);
}

void RunSetup(HWND d) {
  int32_t device = -1;
  intptr_t result =
      host::AdjDialogBoxParam(LibraryInstance(), kSetupTemplate, d, SetupDlg, reinterpret_cast<LPARAM>(&device));
  // Unless setup ended with 1, device may still be -1, so the index in use is taken; either way
  // ChangeDevice then runs.
  if (result != 1) device = DeviceInUse(host::Services());
  ui::SendDlgItemMessage(d, kCutDevice, CB_SETCURSEL, device, 0);
  ChangeDevice(d, device);
}

void ShowToolNotes(HWND d) {
  std::string notes = ToolNotes(255);
  std::vector<char> text(notes.begin(), notes.end());
  text.push_back('\0');
  Backslash(text.data());
  if (text[0] == '\0') return;
  std::string caption = ui::ListItemText(Item(d, kCutTool), Record().tool);
  host::TMessageBox(d, text.data(), caption.c_str(), MB_OK);
}

// X and Y move are limited from above by the page.
void ReadMove(HWND d, int id, int32_t* word, int32_t limit) {
  *word = ReadLength(d, id);
  if (*word > limit) {
    *word = limit;
    ShowLength(d, id, *word);
  }
}

void Sort(HWND d) {
  CutData& r = Record();
  if (Checked(d, kCutSort)) {
    r.sort_flags |= kSortBit;
    // With both the engrave and tool-paths bits set (0x101) the dialog is skipped and sorting is
    // simply switched on.
    bool skip = (r.fill_flags & kEngraveBit) && (r.fill_flags & kToolPathsSetBit);
    if (!skip && RunSortDialog(d, g_plot.record) != 1) r.sort_flags &= ~kSortBit;
  } else {
    r.sort_flags &= ~kSortBit;
  }
  // Also catches an OK on plain database order, where SortFlagsOf returns 0 and the box must go
  // off.
  if (!(r.sort_flags & kSortBit)) Check(d, kCutSort, false);
}

void Engrave(HWND d) {
  CutData& r = Record();
  // Unchecking runs no dialog and counts as 0. Only a result of 1 turns engraving on; cancelling
  // or failing to open clears the bit and frees the weed border box.
  intptr_t result = Checked(d, kCutEngrave) ? RunFillDialog(d, g_plot.record) : 0;
  Check(d, kCutEngrave, result == 1);
  if (result == 1) {
    r.weed_border = 0;
    r.fill_flags |= kEngraveBit;
    Check(d, kCutWeedBorder, false);
    ui::EnableWindow(Item(d, kCutWeedBorder), false);
  } else {
    r.fill_flags &= ~kEngraveBit;
    Check(d, kCutWeedBorder, r.weed_border != 0);
    ui::EnableWindow(Item(d, kCutWeedBorder), true);
  }
}

void CutArea(HWND d, int id) {
  CutData& r = Record();
  // The new id keeps the old sign, so changing the area does not change the Selected box.
  r.cut_area = r.cut_area > 0 ? id : -id;
  ui::CheckRadioButton(d, kCutAreaPage, kCutAreaSignBlank, id);
  UpdateStackMaximum(d);
}

void OnFieldLostFocus(HWND d, int id) {
  CutData& r = Record();
  if (id == kCutXMove) ReadMove(d, id, &r.x_move, g_plot.page_length);
  if (id == kCutYMove) ReadMove(d, id, &r.y_move, g_plot.page_width);
  if (id == kCutYSpace) r.y_space = ReadLength(d, id);
  if (id == kCutCopies) {
    r.copies = ReadInt(d, id);
    ShowCopiesControls(d);
  }
  if (id == kCutYMove || id == kCutYSpace || id == kCutCopies) UpdateStackMaximum(d);
}

bool OnBox(HWND d, int id) {
  CutData& r = Record();
  switch (id) {
    case kCutStack: ApplyStack(d); return true;
    case kCutSelected:
      // Flips the sign and then sets the box from it, so box and record agree even if they had
      // differed before.
      r.cut_area = -r.cut_area;
      Check(d, kCutSelected, r.cut_area > 0);
      UpdateStackMaximum(d);
      return true;
    case kCutMirror: r.mirror = Checked(d, id); return true;
    case kCutAxisSwap:
      r.axis_swap = Checked(d, id);
      UpdateStackMaximum(d);
      return true;
    case kCutSort: Sort(d); return true;
    case kCutByColour: r.cut_by_colour = Checked(d, id); return true;
    case kCutEngrave: Engrave(d); return true;
    case kCutPounce: ApplyToolControls(d); return true;
    case kCutJog: r.jog = Checked(d, id); return true;
    case kCutWeedBorder:
      r.weed_border = Checked(d, id);
      UpdateStackMaximum(d);
      return true;
    default: return false;
  }
}

void OnCommand(HWND d, int id, int notification) {
  // Tested first because a field losing focus sends the same id as its other notifications.
  if (notification == EN_KILLFOCUS) return OnFieldLostFocus(d, id);
  if (OnBox(d, id)) return;
  if (id >= kCutSmoothLow && id <= kCutSmoothHigh) {
    Record().smoothing = id;
    ui::CheckRadioButton(d, kCutSmoothLow, kCutSmoothHigh, id);
  } else if (id >= kCutAreaPage && id <= kCutAreaSignBlank) {
    CutArea(d, id);
  } else if (id >= kCutStartCurrent && id <= kCutStartRight) {
    Record().start_point = id - kCutStartCurrent;
  }
  switch (id) {
    case IDOK:
      ReadFields(d);
      if (CountsWithinRange(d)) Close(d, 1);
      return;
    // Choices made so far stay in the record; the result 0 is what tells the caller to disregard
    // them.
    case IDCANCEL: return Close(d, 0);
    case kCutSaveDefault:
      ReadFields(d);
      if (CountsWithinRange(d)) WriteCutData(g_plot.record);
      return;
    case kCutDevice:
      if (notification == CBN_SELCHANGE)
        ChangeDevice(d, static_cast<int>(ui::SendDlgItemMessage(d, kCutDevice, CB_GETCURSEL, 0, 0)));
      return;
    case kCutSetup: return RunSetup(d);
    case kCutTool:
      if (notification != CBN_SELCHANGE) return;
      Record().tool = static_cast<int32_t>(ui::SendDlgItemMessage(d, kCutTool, CB_GETCURSEL, 0, 0));
      return ApplyToolControls(d);
    case kCutToolNotes: return ShowToolNotes(d);
    case kCutMoveControl:
      DEV_MoveCtrlDlg(d, LibraryInstance());
      return;
    case kCutNewPage:
      Record().x_move = Record().y_move = 0;
      ShowLength(d, kCutXMove, 0);
      ShowLength(d, kCutYMove, 0);
      if (host::Services().ResetFlatBed) host::Services().ResetFlatBed();
      return;
    default: return;
  }
}

// What a stepped field changes in the record.
void AfterSpin(HWND d, int field) {
  // A field changed by its arrows need not lose the focus, so the record is updated here as
  // OnFieldLostFocus would do it.
  CutData& r = Record();
  switch (field) {
    case kCutXMove: return ReadMove(d, field, &r.x_move, g_plot.page_length);
    case kCutYMove:
      ReadMove(d, field, &r.y_move, g_plot.page_width);
      return UpdateStackMaximum(d);
    case kCutCopies:
      r.copies = ReadInt(d, field);
      UpdateStackMaximum(d);
      return ShowCopiesControls(d);
    case kCutYSpace:
      r.y_space = ReadLength(d, field);
      return UpdateStackMaximum(d);
    default: return;
  }
}

// The spin arrows: lengths step by one display unit, counts by one.
void OnSpin(HWND d, int code, HWND bar) {
  int step = code == SB_LINEUP ? 1 : code == SB_LINEDOWN ? -1 : 0;
  if (step == 0) return;
  // The table is rebuilt on each call, so its limits follow the current turntable state and stack
  // maximum.
  struct Spin {
    int spin, field;
    bool whole;
    double low, high;
  } spins[] = {
      {kCutDashSpin, kCutDash, false, 0, g_plot.turntable ? 360.0 : 100.0},
      {kCutBlankSpin, kCutBlank, false, g_plot.turntable ? 1.0 : 0.0, g_plot.turntable ? 1000.0 : 100.0},
      {kCutXMoveSpin, kCutXMove, false, -100, 100},
      {kCutYMoveSpin, kCutYMove, false, -100, 100},
      {kCutCopiesSpin, kCutCopies, true, 1, kMaxCopies},
      {kCutXSpaceSpin, kCutXSpace, false, 0, 100},
      {kCutYSpaceSpin, kCutYSpace, false, 0, 100},
      {kCutStackSizeSpin, kCutStackSize, true, 1, static_cast<double>(g_plot.stack_maximum)},
      {kCutPassesSpin, kCutPasses, true, 1, kMaxCopies},
  };
  int id = ui::GetDlgCtrlID(bar);
  for (const Spin& s : spins) {
    if (s.spin != id) continue;
    if (s.whole) {
      // The scroll helpers take the high limit before the low one, the reverse of the table.
      ScrollInt(d, s.field, 0, step, static_cast<int>(s.high), static_cast<int>(s.low));
    } else {
      ScrollFloat(d, s.field, 0, step, s.high, s.low);
    }
    AfterSpin(d, s.field);
  }
}

}  // namespace

extern "C" intptr_t TES_API CutDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      if (lparam == 0) {
        // Nothing has been hidden yet at this point, so a plain EndDialog is enough.
        ui::EndDialog(dialog, 0);
        return 0;
      }
      InitDialog(dialog, lparam);
      // Zero tells Windows that InitDialog has already set the focus.
      return 0;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wparam), HIWORD(wparam));
      return 0;
    case WM_VSCROLL:
      OnSpin(dialog, LOWORD(wparam), reinterpret_cast<HWND>(lparam));
      return 0;
    case kPlotReload:
      Reload(dialog);
      return 0;
    default:
      return 0;
  }
}
