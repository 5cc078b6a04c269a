// Closing the output channel (EndPrinter, transport/output_channel.h).
#include <cerrno>
#include <string>

#include "transport/channel_deps.h"
#include "transport/channel_files.h"
#include "transport/file_buffer.h"
#include "transport/job_output_file.h"
#include "transport/send_output.h"
#include "transport/output_channel.h"
#include "transport/printer_output.h"
#include "transport/recording_file.h"
#include "transport/spool_channel.h"
#include "host/host.h"
#include "platform/ui/message_queue.h"

namespace transport {
namespace {

void (*g_job_end_step)() = nullptr;

void SendFinalProgress() {
  HWND dialog = AbortDialogWindow();
  if (dialog != nullptr) {
    ui::SendMessage(dialog, kProgressMessage, 0, static_cast<LPARAM>(Channel().byte_counter));
  }
}

// Closes the spool file, port, printer device job or file of the channel.
// Returns false when the printer device's job failed.
bool CloseDestination() {
  bool device_ok = true;
  OutputChannel& channel = Channel();
  if (channel.spool_mode != 0) {
    CloseSpoolDestination();
    channel.spool_mode = 0;
  }
  if (channel.port_index >= kPortCom1 && channel.port_index <= kPortLpt1 + 1 && channel.port_id >= 0) {
    CloseComPort(channel.port_id);
    channel.port_id = kNoPort;
  }
  if (channel.port_index == kPortWindowsDevice && DeviceDocOpen()) device_ok = EndDeviceDoc(GetAbortFlag() != 0);
  if (channel.file_handle >= 0) {
    const std::string destination = ChannelDestination();  // named before the file is closed
    if (FileBufferActive(channel.file_handle) && !EndFileBuffer()) ReportOutputFileError(errno, destination);
    // The output file takes the chosen name only now, and only when the job went well.
    const bool keep = !channel.open_failed && GetAbortFlag() == 0;
    if (!CloseJobOutputFile(channel.file_handle, keep)) ReportOutputFileError(errno, destination);
    channel.file_handle = -1;
  }
  return device_ok;
}

}  // namespace
}  // namespace transport

void RegisterJobEndStep(void (*step)()) { transport::g_job_end_step = step; }

extern "C" int TES_API EndPrinter(HWND owner) {
  using namespace transport;
  OutputChannel& channel = Channel();
  if (g_job_end_step != nullptr) g_job_end_step();  // the job's end goes out first
  bool device_failed = false;
  if (channel.recording) {
    CloseRecordingFile();
  } else {
    SendFinalProgress();
    device_failed = !CloseDestination();
    if (AbortDialogWindow() != nullptr) DestroyAbortDlg(owner);
  }
  channel.send_callback = nullptr;
  channel.callback_value = 0;
  channel.output_stream = nullptr;
  channel.stream_value = 0;
  host::Disable_Windows(0);
  return channel.open_failed || GetAbortFlag() != 0 || device_failed ? 1 : 0;
}
