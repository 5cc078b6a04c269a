#include "transport/send_output.h"

#include <time.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/ui/message_queue.h"
#include "transport/channel_deps.h"
#include "transport/channel_files.h"
#include "transport/channel_messages.h"
#include "transport/file_buffer.h"
#include "transport/output_channel.h"
#include "transport/printer_output.h"
#include "transport/recording_file.h"
#include "transport/send_callback.h"
#include "transport/spool_channel.h"

namespace transport {
namespace {

std::string g_write_failure;  // the job's first failed write, for its last line

int ClampToInt(int64_t value) { return value > INT_MAX ? INT_MAX : static_cast<int>(value); }

bool IsCommPort(int port_index) { return port_index >= kPortCom1 && port_index <= kPortLpt1 + 1; }

void PauseBriefly() {
  struct timespec t = {0, 1000000};  // 1 ms between polls keeps the wait from spinning
  nanosleep(&t, nullptr);
}

}  // namespace

void ReportOutputFileError(int error_number, const std::string& destination) {
  OutputChannel& channel = Channel();
  channel.delivery_failed = true;
  if (g_write_failure.empty()) {  // one box a job
    g_write_failure = (destination.empty() ? ChannelDestination() : destination) +
                      ": error writing output: " + std::strerror(error_number != 0 ? error_number : EIO);
    ShowChannelBox(channel.owner, "(*v*)Error writing to file. Disk may be full or device is not ready.",
                   "(*v*)Cutting", kBoxOk | kBoxIconStop);
  }
  SetAbort(1);
}

const std::string& OutputWriteFailure() { return g_write_failure; }
void ForgetOutputWriteFailure() { g_write_failure.clear(); }

std::size_t WriteToOutputFile(const char* data, std::size_t count, int* error) {
  OutputChannel& channel = Channel();
  // Only the output file of port index 6 is buffered; a DOS device is written at once.
  errno = 0;
  std::size_t written = channel.port_index == kPortFile ? BufferedWrite(channel.file_handle, data, count)
                                                        : WriteAll(channel.file_handle, data, count);
  if (written < count) {
    *error = errno != 0 ? errno : EIO;
    ReportOutputFileError(*error);
  }
  return written;
}

// The wait ends when the Pause is released, when the job is aborted, or
// when no abort dialog is left whose button could release it.
int WaitWhilePaused() {
  OutputChannel& channel = Channel();
  while (channel.paused && AbortDialogWindow() != nullptr) {
    if (GetAbort() != 0) break;
    PauseBriefly();
  }
  return GetAbort();
}

int CountProgress(std::size_t delivered, uintptr_t status_word) {
  OutputChannel& channel = Channel();
  channel.byte_counter += static_cast<int64_t>(delivered);
  if (channel.byte_counter > channel.next_progress_mark) {
    channel.next_progress_mark = channel.byte_counter + channel.progress_step;
    HWND dialog = AbortDialogWindow();
    if (dialog != nullptr) {
      return static_cast<int>(
          ui::SendMessage(dialog, kProgressMessage, status_word, static_cast<LPARAM>(channel.byte_counter)));
    }
  }
  return ClampToInt(channel.byte_counter);
}

}  // namespace transport

namespace {

// The abort flag as it stops a send: not while an AbortHold lets a begun
// line or an aborted job's last commands through, unless the destination
// failed already.
int StoppingAbort(int abort) {
  const OutputChannel& channel = Channel();
  return abort != 0 && (!transport::AbortHeld() || channel.delivery_failed) ? abort : 0;
}

transport::SendStatus Deliver(const char* data, std::size_t n) {
  using namespace transport;
  OutputChannel& channel = Channel();
  if (channel.output_stream != nullptr) {
    channel.output_stream(data, n, channel.stream_value);
    return SendStatus::Done(0);
  }
  if (channel.send_callback != nullptr) {
    DeliverToCallback(data, n);
    return SendStatus::Done(0);
  }
  if (channel.spool_mode != 0) {
    std::size_t written = SendToSpool(data, n);
    int progress = CountProgress(written, n);
    // A failed spool write has been shown and has set the abort flag.
    if (written < n) channel.delivery_failed = true;
    return written < n || StoppingAbort(GetAbortFlag()) != 0 ? SendStatus::Aborted(progress) : SendStatus::Done(progress);
  }

  if (int abort = StoppingAbort(WaitWhilePaused())) return SendStatus::Aborted(abort);

  if (channel.recording) return RecordString(data, n);

  if (IsCommPort(channel.port_index) && channel.file_handle < 0) {
    if (channel.port_id < 0) return SendStatus::DeviceError(channel.port_id);
    PortSendOutcome outcome = SendToComPort(data, static_cast<int>(n));
    if (!outcome.status.done()) {
      if (outcome.status.code != SendCode::kAborted) channel.delivery_failed = true;
      return outcome.status;
    }
    int delivered = outcome.status.value > 0 ? outcome.status.value : 0;
    return SendStatus::Done(CountProgress(static_cast<std::size_t>(delivered), outcome.status_word));
  }
  // The printer device counts every string as delivered (a refused write is
  // reported once by the printer output, which fails the job).
  if (channel.port_index == kPortWindowsDevice && channel.file_handle < 0) {
    bool written = WriteDevicePassThrough(data, n);
    int progress = CountProgress(n, n);
    return written ? SendStatus::Done(progress) : SendStatus::DeviceError(progress);
  }

  int error = 0;
  std::size_t written = WriteToOutputFile(data, n, &error);
  int progress = CountProgress(written, n);
  return written < n ? SendStatus::OsFailure(error, progress) : SendStatus::Done(progress);
}

}  // namespace

transport::SendStatus SendBytes(const char* data, int count) {
  using namespace transport;
  OutputChannel& channel = Channel();
  std::size_t n = data == nullptr ? 0 : count > 0 ? static_cast<std::size_t>(count) : std::strlen(data);
  if (n == 0 && !channel.recording) return SendStatus::Done(0);

  if (int abort = StoppingAbort(GetAbort())) return SendStatus::Aborted(abort);

  SendStatus status = Deliver(data, n);
  if (status.done() && n > 0) channel.delivered = true;
  return status;
}

int SendOutput(const char* data, int count) { return SendBytes(data, count).value; }
