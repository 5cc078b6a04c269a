#include "tesout/dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tesout/job.h"
#include "tesout/driver.h"
#include "tesout/device_in_use.h"
#include "host/host.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/window.h"
#include "platform/ui/resources/module_instance.h"
#include "resources/pathdlg.h"
#include "resources/setupdlg.h"
#include "setup/device_ini_editor.h"
#include "setup/port_labels.h"
#include "setup/folder_browser.h"
#include "setup/plotter_query.h"
#include "setup/profile_writes.h"
#include "setup/setup_dialog_state.h"

namespace {

using namespace resources;

// The record is shared through SetupState with the loading functions, so only one Setup dialog can
// be open at a time.
SetupDialogState g_setup;

// Reading the names selects each device in turn and leaves the last one selected, so the caller
// has to select the wanted device again.
void FillDeviceList(HWND dialog) {
  int count = host::GetIntHarlund("plottersetup", "NumberDevices", 0);
  for (int i = 0; i < count; ++i) {
    SelectDevice(i);
    char name[201] = "";
    if (host::GetStringDevice("Setup", "plottername", name, sizeof name) <= 0 || name[0] == '\0') {
      host::WarnToReInstallDriver(i);
    }
    // A device without a name still gets a row. LB_INSERTSTRING does not sort, so row i stays
    // device i, which OnListChange relies on.
    ui::SendDlgItemMessage(dialog, kSetupDeviceList, LB_INSERTSTRING, i, reinterpret_cast<LPARAM>(name));
  }
  ui::SendDlgItemMessage(dialog, kSetupDeviceList, LB_SETCURSEL, g_setup.device, 0);
}

void FillPortList(HWND dialog) {
  for (int i = 0; i < kPortNames; ++i) {
    char name[81] = "";
    host::TLoadString(LibraryInstance(), kPortNameFirst + i, name, sizeof name);
    std::string label = PortLabel(i, name);
    ui::SendDlgItemMessage(dialog, kSetupPort, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
  }
}

void InitDialog(HWND dialog, LPARAM parameter) {
  // The record outlives the dialog, so values from an earlier opening are cleared first.
  g_setup = SetupDialogState{};
  g_setup.device_out = reinterpret_cast<int32_t*>(parameter);
  host::Orrin_HideUI();
  host::TranslateDialog(dialog);
  g_setup.picker_button = kSetupPicker;
  g_setup.device = DeviceInUse(host::Services());
  FillDeviceList(dialog);
  // FillDeviceList has moved the selection. The device must be selected again, and the port list
  // filled, before LoadDeviceSettings reads the ini and selects the port row.
  SelectDevice(g_setup.device);
  FillPortList(dialog);
  LoadDeviceSettings(dialog);
}

// Balances the Orrin_HideUI call in InitDialog; ending the dialog directly would leave the host's
// interface hidden.
void Close(HWND dialog, intptr_t result) {
  host::Orrin_ShowUI();
  ui::EndDialog(dialog, result);
}

// Browsing the list selects devices for real, so the device in use is looked up and selected again
// before closing.
void Cancel(HWND dialog) {
  g_setup.device = DeviceInUse(host::Services());
  SelectDevice(g_setup.device);
  Close(dialog, 0);
}

void ShowNotes(HWND dialog) {
  std::vector<char> notes(1000, '\0');
  host::GetStringDevice("Setup", "notes", notes.data(), static_cast<int>(notes.size()));
  // TString gets separate input and output buffers. Only notes that begin with a parenthesis go
  // through it; others are shown from this copy as stored.
  std::vector<char> text = notes;
  if (notes[0] == '(') host::TString(notes.data(), text.data(), static_cast<int>(text.size()));
  Backslash(text.data());
  host::TMessageBox(dialog, text.data(), "Plotter Notes", MB_OK);
}

// Remote spooling depends on spooling: clearing this box also clears and disables the remote one.
// Ticking it again gives mode 1, not the earlier mode 2.
void Spool(HWND dialog) {
  bool checked = ui::IsDlgButtonChecked(dialog, kSetupSpool) != 0;
  g_setup.head.spool_mode = checked ? 1 : 0;
  if (!checked) ui::CheckDlgButton(dialog, kSetupRemoteSpool, 0);
  ui::EnableWindow(ui::GetDlgItem(dialog, kSetupRemoteSpool), checked);
}

// Remote spool: the folder is chosen and stored at once.
void RemoteSpool(HWND dialog) {
  // Clearing the remote box falls back to plain spooling, mode 1, rather than to none.
  if (ui::IsDlgButtonChecked(dialog, kSetupRemoteSpool) == 0) {
    g_setup.head.spool_mode = 1;
    return;
  }
  g_setup.head.spool_mode = 2;
  char folder[kFolderPathBytes] = "";
  if (BrowseForFolder(dialog, folder) == 1) {
    host::WriteStringDevice("Port Setup", "RemoteSpool", folder);
    return;
  }
  // Without a chosen folder the tick is taken back and the mode returns to 1, so mode 2 stays only
  // after a folder was picked.
  ui::CheckDlgButton(dialog, kSetupRemoteSpool, 0);
  g_setup.head.spool_mode = 1;
}

// Asks the device for its page in steps and converts it to thousandths of an inch. The resolution
// comes from the device when the ini has a "Factors" entry, otherwise from the loaded page
// settings. A failed query returns before the page fields are touched.
void GetPageSize(HWND dialog) {
  int32_t answer[64] = {};
  char factors[201] = "";
  host::GetStringDevice("Interrogation", "Factors", factors, sizeof factors);
  if (factors[0] != '\0') {
    if (QueryPlotter(g_setup.head.port, kQueryFactor, answer) == 0) return;
    // Steps per millimetre become steps per inch, times 25.4 in integers: 40 gives 40 * 254 / 10 =
    // 1016.
    g_setup.resolution = static_cast<int32_t>(int64_t{answer[0]} * 254 / 10);
  }
  if (QueryPlotter(g_setup.head.port, kQueryPageSize, answer) == 0) return;
  // A zero resolution cannot convert steps: the page size stays.
  if (g_setup.resolution <= 0) return;
  // At 1016 steps per inch, 24384 steps give 24384 * 1000 / 1016 = 24000, or 24 inches. The 64-bit
  // product matters because 32 bits would overflow above 2147483 steps.
  g_setup.page_length = static_cast<int32_t>(int64_t{answer[0]} * 1000 / g_setup.resolution);
  g_setup.page_width = static_cast<int32_t>(int64_t{answer[1]} * 1000 / g_setup.resolution);
  char text[64] = "";
  host::LongtoFloatString(g_setup.page_length, text, sizeof text);
  ui::SetDlgItemText(dialog, kSetupPageLength, text);
  host::LongtoFloatString(g_setup.page_width, text, sizeof text);
  ui::SetDlgItemText(dialog, kSetupPageWidth, text);
}

void PlotterId(HWND dialog) {
  char answer[257] = "";
  if (QueryPlotter(g_setup.head.port, kQueryIdentity, answer) == 0) return;
  // The extra byte beyond the 256 offered to the query guarantees a terminator for the message
  // box.
  answer[256] = '\0';
  host::TMessageBox(dialog, answer, "PlotterID", MB_OK);
}

// DEV_MoveCtrlDlg receives no device number, so the listed device is written to the application
// ini first, without waiting for OK. The device is selected again afterwards, in case the
// selection moved meanwhile.
void MoveControl(HWND dialog) {
  char number[16];
  std::snprintf(number, sizeof number, "%d", g_setup.device);
  StoreApplicationString("plottersetup", "DeviceUsed", number);
  DEV_MoveCtrlDlg(dialog, LibraryInstance());
  SelectDevice(g_setup.device);
}

void EditIni(HWND dialog) {
  char path[260] = "";
  host::GGetPathDeviceInI(path, sizeof path, g_setup.device);
  EditDeviceIni(dialog, path);
  Close(dialog, 0);
}

void OnListChange(HWND dialog) {
  int index = static_cast<int>(ui::SendDlgItemMessage(dialog, kSetupDeviceList, LB_GETCURSEL, 0, 0));
  // LB_GETCURSEL gives -1 when no row is selected; the current device then stays.
  if (index < 0) return;
  g_setup.device = index;
  SelectDevice(index);
  // Limits and head data are read afresh for the new device; edits made for the previous one are
  // not stored.
  LoadDeviceSettings(dialog);
}

void OnCommand(HWND dialog, int id, int notification) {
  switch (id) {
    case IDOK:
      // When StoreSetup returns false, the dialog stays open with its values.
      if (StoreSetup(dialog)) Close(dialog, 1);
      return;
    case IDCANCEL: return Cancel(dialog);
    case kSetupEndNextDrawing:
    case kSetupEndOrigin:
      // The control id is itself the value kept in the record and in "setupplot", so renumbering
      // these radio buttons would change the meaning of stored settings.
      g_setup.head.end_point = id;
      ui::CheckRadioButton(dialog, kSetupEndNextDrawing, kSetupEndOrigin, id);
      return;
    case kSetupOriginUpperLeft:
    case kSetupOriginCenter:
    case kSetupOriginLowerLeft:
      g_setup.head.origin = id;
      ui::CheckRadioButton(dialog, kSetupOriginUpperLeft, kSetupOriginLowerLeft, id);
      return;
    case kSetupMoveControl: return MoveControl(dialog);
    case kSetupDeviceList:
      if (notification == LBN_SELCHANGE) OnListChange(dialog);
      return;
    case kSetupPort:
      if (notification == CBN_SELCHANGE) ApplyPortControls(dialog);
      return;
    case kSetupNotes: return ShowNotes(dialog);
    case kSetupSpool: return Spool(dialog);
    case kSetupRemoteSpool: return RemoteSpool(dialog);
    case kSetupGetPageSize: return GetPageSize(dialog);
    case kSetupPlotterId: return PlotterId(dialog);
    case kSetupSetPath:
      host::AdjDialogBoxParam(LibraryInstance(), kPathTemplate, dialog, PathDlg, 0);
      return;
    case kSetupEdit: return EditIni(dialog);
    default:
      // Ids not handled above go to the picker, which shares the record.
      PickerCommand(dialog, id);
      return;
  }
}

// The limit in the display unit, as the host shows a length.
double DisplayLimit(int32_t mils) {
  // ScrollFloat works on the number as displayed while limits are kept in thousandths of an inch,
  // so the limit takes the same route as the field's text.
  char text[64] = "";
  host::LongtoFloatString(mils, text, sizeof text);
  return std::atof(text);
}

// The spin arrows step a length by one display unit within 0 and its limit.
void OnSpin(HWND dialog, int code, HWND bar) {
  int step = code == SB_LINEUP ? 1 : code == SB_LINEDOWN ? -1 : 0;
  if (step == 0) return;
  // Built on each call so that it holds the limits of the device loaded now. Depth has no limit of
  // its own and shares the length limit.
  struct Spin {
    int spin, field;
    int32_t* value;
    int32_t limit;
  } spins[] = {{kSetupLengthSpin, kSetupPageLength, &g_setup.page_length, g_setup.length_limit},
               {kSetupWidthSpin, kSetupPageWidth, &g_setup.page_width, g_setup.width_limit},
               {kSetupDepthSpin, kSetupDepth, &g_setup.depth, g_setup.length_limit}};
  int id = ui::GetDlgCtrlID(bar);
  for (const Spin& s : spins) {
    if (s.spin != id) continue;
    ScrollFloat(dialog, s.field, 0, step, DisplayLimit(s.limit), 0);
    char text[64] = "";
    // The field's text is the result of the step, so it is read back and converted to keep the
    // record in line with what is shown.
    ui::GetDlgItemText(dialog, s.field, text, sizeof text);
    *s.value = host::FloatStringtoLongString(text);
  }
}

}  // namespace

SetupDialogState& SetupState() { return g_setup; }

extern "C" intptr_t TES_API SetupDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog, lparam);
      return 1;
    case WM_COMMAND:
      OnCommand(dialog, LOWORD(wparam), HIWORD(wparam));
      return 1;
    case WM_VSCROLL:
      // For a scroll bar control, lParam is the bar's handle, from which OnSpin finds the field to
      // step.
      OnSpin(dialog, LOWORD(wparam), reinterpret_cast<HWND>(lparam));
      return 1;
    case WM_DRAWITEM:
      PickerDraw(dialog, reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
      return 0;
    default:
      return 0;
  }
}
