// ListenPort and EndListen: the output channel opened and closed in capture mode.
#include "host/host.h"
#include "resources/listendlg.h"
#include "transport/abort_dialog.h"
#include "transport/abort_flag.h"
#include "tesout/output.h"
#include "transport/com_port.h"
#include "transport/output_channel.h"

namespace {

constexpr int kDefaultListenEventMask = 0x6098;
constexpr int kLastComPortIndex = 3;
constexpr int kListenTransmitQueue = 2048;
constexpr int kListenReceiveQueue = 10000;
constexpr int32_t kSettingsModeTalks = 0;  // the machine is told "OL" and "Q"

}  // namespace

// Counters and open_failed are reset before the index check, so a refused index still overwrites
// the channel's owner and port_index and leaves the abort flag set. Such an index returns 0 with
// open_failed false, unlike a port that fails to open.
extern "C" int TES_API ListenPort(HWND owner, int32_t port_index, int32_t settings_mode) {
  OutputChannel& channel = Channel();
  channel.owner = owner;
  channel.port_index = port_index;
  SetAbort(1);  // stays set, so nothing is received, unless the dialog opens
  channel.open_failed = false;
  channel.byte_counter = 0;
  channel.next_progress_mark = 0;
  if (port_index < 0 || port_index > kLastComPortIndex) return 0;

  const int report_error = host::GetIntHarlund("Listen", "ReportError", 0);
  const int event_mask = host::GetIntHarlund("Listen", "EventMask", kDefaultListenEventMask);
  int port_id = OpenComPort(port_index, settings_mode, report_error, event_mask, kListenTransmitQueue,
                            kListenReceiveQueue);
  if (port_id < 0) {
    channel.open_failed = true;
    return 0;
  }
  channel.port_id = port_id;
  channel.channel_mode = kChannelCapture;
  // Must be set before CreateAbortDlg, which is passed only the owner and not which dialog to
  // show.
  channel.dialog_template = resources::kListenDialogName;
  CreateAbortDlg(owner);
  // Count 0 means the text length, so two bytes go out.
  if (settings_mode == kSettingsModeTalks) bsendstr("OL", 0);
  return 1;
}

extern "C" int TES_API EndListen(HWND owner) {
  OutputChannel& channel = Channel();
  // Cleared before the closing "Q", which would otherwise be sent on a channel marked as aborted.
  SetAbort(0);
  if (channel.port_id >= 0) {
    if (channel.settings_mode == kSettingsModeTalks) bsendstr("Q", 0);
    CloseComPort(channel.port_id);
    // Without this reset GetPlotterData would take the closed port for an open one and put its
    // question to it.
    channel.port_id = kNoPort;
  }
  DestroyAbortDlg(owner);
  return channel.open_failed || GetAbortFlag() != 0 ? 1 : 0;
}
