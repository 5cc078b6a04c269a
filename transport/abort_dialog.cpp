#include "transport/abort_dialog.h"

#include <cstring>
#include <string>

#include "host/host.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/win_constants.h"
#include "platform/ui/window.h"
#include "platform/ui/resources/module_instance.h"
#include "tesout/output.h"
#include "transport/comm_errors.h"
#include "transport/comm_functions.h"
#include "transport/output_channel.h"
#include "transport/comm_port_table.h"
#include "transport/timers.h"

namespace transport {
namespace {

constexpr int kTextSize = 100;
constexpr int kLastComPortId = 3;
constexpr const char* kLineDriver = "wizzard";  // the driver whose machine takes Pause and Down

std::string Translated(const char* text) {
  char buffer[kTextSize] = {};
  return host::TString(text, buffer, sizeof buffer);
}

bool IsComPortId(int port_id) { return port_id >= 0 && port_id <= kLastComPortId; }

void InitDialog(HWND dialog) {
  const OutputChannel& channel = Channel();
  host::AdjModelessDialogParam(dialog, "");
  host::TranslateDialog(dialog);
  ui::SetFocus(ui::GetDlgItem(dialog, IDCANCEL));
  std::string device = PortDeviceName(channel.port_index);
  if (channel.spool_mode != 0 && channel.channel_mode == kChannelOutput) device += " Spooler";
  ui::SetDlgItemText(dialog, kAbortDeviceNameId, device.c_str());
  // The driver name must match exactly, case included, and the port id must lie in 0-3; otherwise
  // both buttons are hidden.
  const bool line_buttons = std::strcmp(channel.driver_name, kLineDriver) == 0 && IsComPortId(channel.port_id);
  ui::ShowWindow(ui::GetDlgItem(dialog, kAbortPauseId), line_buttons ? SW_SHOW : SW_HIDE);
  ui::ShowWindow(ui::GetDlgItem(dialog, kAbortDownId), line_buttons ? SW_SHOW : SW_HIDE);
}

// Cancel (Done): capture stops at once; output asks first unless the device
// ini's [Setup] "AbortNoDialog" says not to.
void Cancel(HWND dialog) {
  OutputChannel& channel = Channel();
  if (channel.channel_mode == kChannelCapture) {
    SetAbort(1);
    return;
  }
  if (host::GetIntDevice("Setup", "AbortNoDialog", 0) > 0) {
    SetAbort(1);
    channel.paused = false;
    return;
  }
  // The second button, No, is the default, so a stray Enter keeps the job running.
  int answer = host::TMessageBox(dialog, "(*v*)Do you want to quit?", "(*v*)Pausing",
                                 MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  if (answer != IDYES) return;
  ui::SetDlgItemText(dialog, kAbortStatusId, Translated("Aborting").c_str());
  SetAbort(1);
  channel.paused = false;
}

// Pause: holds the port's queue and tells the machine "\P"; pressed again,
// releases the queue and sends "\P" again.
void TogglePause() {
  OutputChannel& channel = Channel();
  // paused still holds the old state here: false sets XOFF, true sets XON. When pausing, the hold
  // is therefore in place before SendControlSequence, which lifts it for its own characters and
  // sets it again.
  EscapeComm(channel.port_id, channel.paused ? kEscapeSetXon : kEscapeSetXoff);
  SendControlSequence("\\P", 2);
  channel.paused = !channel.paused;
}

void Command(HWND dialog, int id) {
  if (id == IDCANCEL) {
    Cancel(dialog);
  } else if (id >= kAbortLineFunctionFirstId && id <= kAbortLineFunctionFirstId + 8) {
    // Ids 1001-1009 map to functions 1-9; 1003 gives 1003 - 1000 = 3.
    EscapeComm(Channel().port_id, id - (kAbortLineFunctionFirstId - 1));
  } else if (id == kAbortPauseId) {
    TogglePause();
  } else if (id == kAbortDownId) {
    SendControlSequence("\\Z", 2);
  }
}

// True while the port reports an error and still holds an immediate character.
bool ImmediateWaiting(int port_id) {
  comm::LineStatus& status = ChannelLineStatus();
  return GetCommError(port_id, &status) != 0 && (status.holds & comm::kHoldImmediate) != 0;
}

// Sends one immediate character, retrying while the port cannot take it.
// False when the abort flag stopped it.
bool SendImmediate(int port_id, uint8_t character) {
  for (;;) {
    while (ImmediateWaiting(port_id)) {
      // GetAbort pumps messages, so a Cancel pressed while the port is stuck ends this loop.
      if (GetAbort() != 0) return false;
    }
    if (SendCommImmediate(port_id, character) == 0) return true;
    if (GetAbort() != 0) return false;
  }
}

}  // namespace

void SendControlSequence(const char* text, int length) {
  const int port_id = Channel().port_id;
  if (FindCommPort(port_id) == nullptr) return;
  comm::LineStatus& status = ChannelLineStatus();
  GetCommError(port_id, &status);
  // Remembered before anything is sent, so that only a hold found here is lifted and set again.
  const bool held = (status.holds & comm::kHoldXoff) != 0;
  if (held) EscapeComm(port_id, kEscapeSetXon);
  bool go_on = true;
  for (int i = 0; i < length && go_on; ++i) go_on = SendImmediate(port_id, static_cast<uint8_t>(text[i]));
  // The last character must leave before XOFF is set again. An abort ends only the waiting: the
  // steps below still run, so a hold lifted above is restored.
  while (go_on && ImmediateWaiting(port_id)) {
    if (GetAbort() != 0) break;
  }
  Wait(1);
  if (held) EscapeComm(port_id, kEscapeSetXoff);
}

// An XOFF hold is shown as XON, the character being waited for: CTS and XOFF together add "CTS XON
// ". With none of these holds the text stays empty and clears an older status.
void ShowWaitingFor(HWND dialog, const comm::LineStatus& status) {
  if (dialog == nullptr) return;
  std::string text;
  if (status.holds & (comm::kHoldCts | comm::kHoldDsr | comm::kHoldRlsd | comm::kHoldXoff)) {
    text = Translated("(*v*)Waiting For:");
    if (status.holds & comm::kHoldCts) text += "CTS ";
    if (status.holds & comm::kHoldDsr) text += "DSR ";
    if (status.holds & comm::kHoldRlsd) text += "RLSD ";
    if (status.holds & comm::kHoldXoff) text += "XON ";
  }
  ui::SetDlgItemText(dialog, kAbortStatusId, text.c_str());
  ui::SendMessage(dialog, kProgressMessage, 0, static_cast<LPARAM>(Channel().byte_counter));
}

}  // namespace transport

extern "C" void TES_API CreateAbortDlg(HWND owner) {
  using namespace transport;
  const OutputChannel& channel = Channel();
  if (owner == nullptr || AbortDialogWindow() != nullptr || HostTakesOutput() ||
      channel.recording) {
    return;
  }
  SetAbort(0);
  host::Disable_Windows(1);
  HWND dialog = host::AdjCreateDialog(resources::LibraryInstance(), channel.dialog_template, owner, AbortDlg);
  if (dialog == nullptr) return;
  SetAbortDialogWindow(dialog);
  ui::ShowWindow(dialog, SW_SHOW);
  ui::SendMessage(dialog, kProgressMessage, 0, 0);
  if (IsComPortId(channel.port_id)) {
    ReportCommErrors(channel.port_id, 0);
    ShowWaitingFor(dialog, ChannelLineStatus());
  }
  AbortProc(nullptr, 0);
}

extern "C" int TES_API DestroyAbortDlg(HWND focus) {
  using namespace transport;
  HWND dialog = AbortDialogWindow();
  if (dialog == nullptr) return 0;
  // Undoes the disabling done by CreateAbortDlg before SetFocus, since a disabled window cannot
  // take the focus.
  host::Disable_Windows(0);
  ui::SetFocus(focus);
  // The final byte count has to go out while the window still exists.
  ui::SendMessage(dialog, kProgressMessage, 0, static_cast<LPARAM>(Channel().byte_counter));
  host::EndModelessDialogParam("");
  ui::DestroyWindow(dialog);
  SetAbortDialogWindow(nullptr);
  return 1;
}

extern "C" intptr_t TES_API AbortDlg(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) {
  using namespace transport;
  switch (message) {
    case kProgressMessage:
      ui::SetDlgItemText(window, kAbortBytesId, std::to_string(static_cast<long long>(lparam)).c_str());
      return 1;
    case WM_INITDIALOG:
      InitDialog(window);
      // 0 tells the dialog manager to leave the focus where InitDialog put it.
      return 0;
    case WM_TIMER:
      KillStartedTimer();
      return 0;
    case WM_COMMAND:
      // The low word is the control id; the high word carries a notification code.
      Command(window, static_cast<int>(wparam & 0xFFFF));
      return 0;
    default:
      return 0;
  }
}
