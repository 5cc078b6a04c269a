// OpenComPort and CloseComPort: the output channel's comm port opened with
// its messages and default masks, and closed after its queue has drained.
#include "transport/com_port.h"

#include <chrono>
#include <string>
#include <thread>

#include "host/messages.h"
#include "host/host.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/win_constants.h"
#include "resources/comm_strings.h"
#include "platform/ui/resources/module_instance.h"
#include "transport/plot_head_data.h"
#include "transport/abort_flag.h"
#include "transport/comm_errors.h"
#include "transport/comm_functions.h"
#include "transport/comm_port_table.h"
#include "transport/output_channel.h"
#include "transport/port_stall.h"
#include "transport/serial_config.h"

namespace transport {
namespace {

constexpr int kOpenErrorTextSize = 260;
constexpr int kLptWriteTimeoutMs = 100;
constexpr uint32_t kDrainThreshold = 29;  // bytes still queued that an aborted close flushes
constexpr auto kDrainPause = std::chrono::milliseconds(1);

// The translated text with its first "%d" replaced by value; a translation
// without "%d" stands as it is. (No formatter sees the translated text.)
std::string FillNumber(const char* text, int value) {
  char translated[kOpenErrorTextSize] = {};
  std::string s = host::TString(text, translated, sizeof translated);
  std::size_t at = s.find("%d");
  if (at != std::string::npos) s.replace(at, 2, std::to_string(value));
  return s;
}

// The message of an OpenComm error code; Cancel aborts the job.
void ShowOpenError(int code) {
  char text[kOpenErrorTextSize] = {};
  host::TLoadString(resources::LibraryInstance(), resources::kOpenErrorTextBase - code, text, sizeof text);
  std::string shown = text[0] != '\0' ? std::string(text) : FillNumber("(*v*)Error Opening Port: %d", code);
  int answer = host::TMessageBox(host::GetWindowHandle(1), shown.c_str(), "(*v*)Error Opening Port",
                                 MB_OKCANCEL | MB_ICONEXCLAMATION);
  if (answer == IDCANCEL) SetAbort(1);
}

int ConfiguredPortIndex() {
  PlotHeadData head{};
  LoadPlotHeadData(&head);
  return head.port;
}

uint32_t QueuedOutput(int port_id) {
  ReportCommErrors(port_id, 0);
  return ChannelLineStatus().out_queue;
}

// Waits, pumping messages, while bytes wait to be sent and the job goes on.
// A queue that does not shrink for the stall time-out is put to the user;
// Cancel (the default) aborts the job and discards what waits, which the
// line would never take.
void DrainOutputQueue(int port_id) {
  bool told = false;
  StallClock stall(Channel().stall_timeout_ms);
  uint32_t queued = QueuedOutput(port_id);
  while (queued > 0 && GetAbortFlag() == 0) {
    HWND dialog = AbortDialogWindow();
    if (!told && dialog != nullptr) {
      char text[100] = {};
      ui::SetDlgItemText(dialog, 426, host::TString("(*v*)Closing Port. Please Wait.", text, sizeof text));
      told = true;
    }
    GetAbort();
    std::this_thread::sleep_for(kDrainPause);
    uint32_t now = QueuedOutput(port_id);
    if (now < queued || Channel().paused) stall.Moved();  // a Pause is the user's wait, not a stall
    queued = now;
    if (queued > 0 && GetAbortFlag() == 0 && stall.TimedOut()) {
      if (AskAboutStall(ChannelLineStatus().holds)) {
        stall.Moved();
      } else {
        PurgeCommTransmit(port_id);
      }
    }
  }
}

void ReportCloseFailure(int result) {
  if (result == -2) {
    if (Channel().byte_counter != 0) ReportMessage(kMessageNotification, "(*v*)Buffer contained data when port was closed.");
  } else if (result == -1) {
    ReportMessage(kMessageNotification, "(*v*)CloseComm invalid ID.");
  } else {
    ReportMessage(kMessageNotification, "(*v*)CloseComm Error %d", result);
  }
}

}  // namespace
}  // namespace transport

extern "C" int TES_API OpenComPort(int port_index, int settings_mode, int error_report_mask, int event_mask,
                                   int transmit_queue_size, int receive_queue_size) {
  using namespace transport;
  OutputChannel& channel = Channel();
  int index = port_index < 0 ? ConfiguredPortIndex() : port_index;
  if (index < 0 || index > kPortFile) return -1;

  // The queue sizes mean nothing to a POSIX port: the system sizes its queues.
  (void)receive_queue_size;
  (void)transmit_queue_size;
  SendStatus opened = OpenPort(PortDeviceName(index));
  const int port_id = opened.value;
  ForgetReportedHangUp();
  if (!opened.done()) {
    ShowOpenError(port_id);
    channel.settings_mode = settings_mode;
    return port_id;
  }
  if (index >= kPortLpt1) {
    channel.error_report_mask = kLptErrorReportMask;
    SetCommWriteTimeout(port_id, kLptWriteTimeoutMs);
  } else {
    channel.error_report_mask = kComErrorReportMask;
    ConfigureCommPort(port_id, settings_mode);
    FlushComm(port_id, 0);
    FlushComm(port_id, 1);
  }
  if ((error_report_mask & 0xFFFF) != 0) channel.error_report_mask = static_cast<uint16_t>(error_report_mask);
  if ((event_mask & 0xFFFF) != 0) SetCommEventMask(port_id, static_cast<uint32_t>(event_mask) & 0xFFFF);
  channel.settings_mode = settings_mode;
  return port_id;
}

extern "C" int TES_API CloseComPort(int port_id) {
  using namespace transport;
  FlushComm(port_id, 1);
  // An aborted job does not wait for a long queue to drain: a device that
  // stopped taking bytes would hold the close for ever. It is discarded; a
  // short rest (the end of the command begun) still goes out.
  if (GetAbortFlag() != 0 && QueuedOutput(port_id) > kDrainThreshold) PurgeCommTransmit(port_id);
  DrainOutputQueue(port_id);
  if (GetAbortFlag() != 0 && port_id >= kFirstLptPortId) EscapeComm(port_id, kEscapeReset);
  int result = CloseComm(port_id);
  if (result < 0) ReportCloseFailure(result);
  return result;
}
