// getlistendata: the reception loop of a capture.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "base/safe_format.h"
#include "host/host.h"
#include "platform/comm/line_status.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/win_constants.h"
#include "transport/abort_dialog.h"
#include "transport/abort_flag.h"
#include "tesout/output.h"
#include "transport/capture_file.h"
#include "transport/capture_parsers.h"
#include "transport/comm_errors.h"
#include "transport/comm_functions.h"
#include "transport/comm_port_table.h"
#include "transport/output_channel.h"

namespace transport {
namespace {

constexpr std::size_t kTextBytes = 300;
// Bytes received between two pumps while data keeps coming: a machine
// that streams for ever still lets the user press Done.
constexpr int kPumpEveryBytes = 256;
// Rest after a look that found nothing: a port whose read returns at once
// when nothing waits must not make the loop spin.
constexpr auto kIdlePause = std::chrono::milliseconds(1);

enum class ReadOutcome { kByte, kNothing, kLineGone };

// Reads one byte under the port's read time-out and reports the line's
// errors with the channel's mask. A line that hung up reports a break at
// every look (a real break only once): a break seen again, with no byte in
// between, is a line that has gone.
ReadOutcome ReadCaptureByte(int port_id, uint16_t mask, uint8_t* byte) {
  char c = 0;
  const bool got = ReadComm(port_id, &c, 1) == 1;
  const int errors = ReportCommErrors(port_id, mask);
  if (got) {
    *byte = static_cast<uint8_t>(c);
    return ReadOutcome::kByte;
  }
  if (FindCommPort(port_id) == nullptr) return ReadOutcome::kLineGone;
  if ((errors & comm::kErrorBreak) == 0) return ReadOutcome::kNothing;
  comm::LineStatus status;
  return (GetCommError(port_id, &status) & comm::kErrorBreak) != 0 ? ReadOutcome::kLineGone : ReadOutcome::kNothing;
}

std::string Translated(const char* text) {
  char buffer[kTextBytes] = {};
  return host::TString(text, buffer, sizeof buffer);
}

int ShowFileError(const char* format, const char* file_name) {
  char text[kTextBytes * 2] = {};
  SafeFormat(text, sizeof text, Translated(format).c_str(), {FormatArg::Text(file_name)});
  return host::TMessageBox(host::GetWindowHandle(1), text, Translated("(*v*)File Error").c_str(),
                           MB_OK | MB_ICONEXCLAMATION);
}

void SendProgress() {
  HWND dialog = AbortDialogWindow();
  if (dialog != nullptr) ui::SendMessage(dialog, kProgressMessage, 0, static_cast<LPARAM>(Channel().byte_counter));
}

// One capture: the file, the decoder of its type, and what a byte does.
class Capture {
 public:
  Capture(CaptureFile& file, int type) : file_(file), raw_(!IsDecodedCapture(type)), decoder_(type) {}

  // Handles one received byte. False when the file could not take it.
  bool Take(uint8_t byte) {
    ++Channel().byte_counter;
    if (raw_) return file_.Append(&byte, 1);
    CaptureStep step = decoder_.Feed(byte);
    if (step.reply != nullptr) {
      bsendstr(reinterpret_cast<const char*>(step.reply), static_cast<int32_t>(step.reply_length));
    }
    if (!step.has_record) return true;
    if (!AppendRecord(step.record)) return false;
    SendProgress();
    return true;
  }

 private:
  bool AppendRecord(const CaptureRecord& r) {
    unsigned char bytes[sizeof(CaptureRecord)];
    const int32_t values[3] = {r.x, r.y, r.pen};
    for (int v = 0; v < 3; ++v) {
      const uint32_t u = static_cast<uint32_t>(values[v]);
      for (int b = 0; b < 4; ++b) bytes[v * 4 + b] = static_cast<unsigned char>(u >> (8 * b));
    }
    return file_.Append(bytes, sizeof bytes);
  }

  CaptureFile& file_;
  bool raw_;
  CaptureDecoder decoder_;
};

// A line that hung up is reported like a break, whatever the mask, and
// ends the capture.
void ReportLineGone(int port_id, uint16_t mask) {
  if ((mask & comm::kErrorBreak) == 0) ReportCommErrors(port_id, comm::kErrorBreak);
  SetAbort(1);
}

void Receive(Capture& capture) {
  OutputChannel& channel = Channel();
  int since_pump = 0;
  while (GetAbortFlag() == 0) {
    uint8_t byte = 0;
    ReadOutcome outcome = ReadCaptureByte(channel.port_id, channel.error_report_mask, &byte);
    if (outcome == ReadOutcome::kLineGone) {
      ReportLineGone(channel.port_id, channel.error_report_mask);
      return;
    }
    if (outcome == ReadOutcome::kNothing || ++since_pump >= kPumpEveryBytes) {
      since_pump = 0;
      AbortProc(nullptr, 0);
    }
    if (outcome == ReadOutcome::kNothing) std::this_thread::sleep_for(kIdlePause);
    if (outcome == ReadOutcome::kByte && !capture.Take(byte)) {
      ShowFileError("(*v*)Error writing to file. Disk may be full or device is not ready.", "");
      SetAbort(1);
      return;
    }
  }
}

}  // namespace
}  // namespace transport

extern "C" int TES_API getlistendata(const char* file_name, int32_t capture_type) {
  using namespace transport;
  if (int abort = GetAbort()) return abort;
  CaptureFile file;
  if (!file.Create(file_name)) return ShowFileError("(*v*)Error Opening File: %s", file_name == nullptr ? "" : file_name);
  Capture capture(file, capture_type);
  Receive(capture);
  SendProgress();
  file.Close();
  // A line that hung up ended the capture before the user did.
  if (ChannelLineStatus().hung_up) return kCaptureLineGone;
  return 0;
}
