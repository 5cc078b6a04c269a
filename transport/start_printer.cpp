#include "transport/start_printer.h"

#include <cstring>

#include "transport/current_record.h"
#include "host/host.h"
#include "transport/plot_head_data.h"
#include "transport/send_output.h"
#include "transport/channel_deps.h"
#include "transport/channel_messages.h"
#include "transport/dos_device.h"
#include "transport/output_channel.h"
#include "transport/output_file.h"
#include "transport/port_settings.h"
#include "transport/printer_output.h"
#include "transport/recording_file.h"
#include "transport/spool_channel.h"

namespace transport {

void ReadDestination(HWND owner, int no_dialog, const OutputJobRecord& job) {
  OutputChannel& channel = Channel();
  channel.owner = owner;
  channel.no_dialog = no_dialog;
  SetNoDialogFlag(no_dialog != 0);
  PlotHeadData head{};
  LoadPlotHeadData(&head);
  channel.port_index = head.port;
  // One failed condition is enough to turn spooling off, whatever mode the plot-head data asks
  // for; a job with zero copies or without a dialog goes straight to its destination.
  bool spooling = head.spool_mode != 0 && head.port < kPortWindowsDevice && no_dialog == 0 && job.copies != 0;
  channel.spool_mode = spooling ? head.spool_mode : 0;
}

// A job that ended while paused must not hold up the next one.
void ResetChannelCounters() {
  OutputChannel& channel = Channel();
  SetAbort(0);
  channel.paused = false;
  channel.byte_counter = 0;
  channel.next_progress_mark = 0;
  channel.progress_step = 1000;
  channel.delivered = false;
  channel.delivery_failed = false;
  ForgetOutputWriteFailure();
}

void PrepareOutputChannel(const OutputJobRecord& job) {
  OutputChannel& channel = Channel();
  channel.dialog_template = "ABORTDLG";
  channel.open_failed = false;
  channel.channel_mode = kChannelOutput;
  std::memcpy(channel.driver_name, job.driver_name, sizeof channel.driver_name);
  channel.driver_name[sizeof channel.driver_name - 1] = '\0';
  const PortSettings& port = ReadPortSettings();
  channel.byte_limit = port.byte_limit;
  channel.transmit_threshold = static_cast<uint16_t>(port.transmit_threshold);
  channel.transmit_lump = static_cast<uint16_t>(port.transmit_lump);
  channel.stall_timeout_ms = port.stall_timeout_ms;
}

int OpenPortDestination() {
  OutputChannel& channel = Channel();
  SetAbort(0);
  channel.progress_step = 100;

  const PortSettings& port = LoadedPortSettings();
  if (port.use_dos_device) {
    int fd = OpenDosDevice(channel.port_index);
    if (fd >= 0) {
      channel.file_handle = fd;
      if (channel.no_dialog == 0) CreateAbortDlg(channel.owner);
      return 1;
    }
  }

  int port_id = OpenComPort(channel.port_index, -1, port.report_error, port.event_mask, port.transmit_size,
                            port.receive_size);
  if (port_id < 0) {
    channel.open_failed = true;
    return 0;
  }
  channel.port_id = port_id;

  if (port.comm_function != 0) ControlChar('C', port.comm_function);
  ReportCommErrors(channel.port_id, channel.error_report_mask);
  if (channel.no_dialog == 0 && GetAbortFlag() == 0) CreateAbortDlg(channel.owner);
  return -1;
}

int FinishOpening() {
  OutputChannel& channel = Channel();
  host::Disable_Windows(1);
  channel.progress_step = LoadedPortSettings().update_freq.value_or(channel.progress_step);
  return 1;
}

}  // namespace transport

extern "C" int TES_API StartPrinter(HWND owner, int32_t no_dialog, OutputJobRecord* job) {
  using namespace transport;
  OutputJobRecord empty_job{};
  OutputJobRecord& record = job != nullptr ? *job : empty_job;
  OutputChannel& channel = Channel();

  ReadDestination(owner, no_dialog, record);
  ResetChannelCounters();
  if (HostTakesOutput()) {
    channel.spool_mode = 0;
    channel.port_id = kNoPort;
    return 1;
  }
  PrepareOutputChannel(record);

  if (channel.recording) {
    if (!OpenRecordingFile()) return 0;
    CurrentRecord().Kind = kNcPlain;
    channel.spool_mode = 0;
    return FinishOpening();
  }
  if (channel.spool_mode != 0) {
    if (!OpenSpoolDestination(owner, record)) return 0;
    return FinishOpening();
  }
  if (channel.port_index <= kPortLpt1 + 1) {
    int opened = OpenPortDestination();
    if (opened >= 0) return opened;
  } else if (channel.port_index == kPortFile) {
    if (!OpenOutputFile(owner, record)) return 0;
  } else if (StartDeviceDoc(owner) == 0) {
    // A printer device that cannot take the job fails the job at once.
    channel.open_failed = true;
    return 0;
  }
  return FinishOpening();
}
