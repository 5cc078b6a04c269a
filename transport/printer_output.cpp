#include "transport/printer_output.h"

#include <cstdio>
#include <memory>

#include "host/messages.h"
#include "host/host.h"
#include "platform/print/print_queue.h"
#include "transport/abort_dialog.h"
#include "transport/abort_flag.h"
#include "transport/channel_messages.h"
#include "transport/comm_functions.h"

namespace transport {
namespace {

constexpr int kOutputDriverSize = 31;  // 30 characters
constexpr int kEntrySize = 81;         // 80 characters of the [devices] entry
constexpr int kMessageSize = 512;
constexpr int kNoResult = -1;          // the result reported when the service gave none

struct DeviceDocument {
  std::unique_ptr<print::RawJob> job;
  std::string queue;
  bool failed = false;  // the server refused data: the job is not finished
  bool wrote = false;   // some bytes of the document went to the server
};

DeviceDocument& Document() {
  static DeviceDocument document;
  return document;
}

// The translated text with its first "%s" replaced by value (no formatter
// sees the translated text).
std::string FillText(const char* text, const std::string& value) {
  char translated[kMessageSize] = {};
  std::string s = host::TString(text, translated, sizeof translated);
  std::size_t at = s.find("%s");
  // Only the first "%s" is replaced, and a text without one is shown as it stands.
  if (at != std::string::npos) s.replace(at, 2, value);
  return s;
}

void ShowStop(HWND owner, const std::string& text) {
  char caption[256];
  host::TString("(*v*)Cut", caption, sizeof caption);
  host::TMessageBox(owner, text.c_str(), caption, kBoxOk | kBoxIconStop);
}

// One box for each reason a job cannot start on the queue.
void ShowQueueProblem(HWND owner, const print::Status& status, const std::string& queue) {
  switch (status.problem) {
    case print::Problem::kServerNotRunning:
      ShowStop(owner, FillText("(*v*)The print server %s is not running.", status.server));
      break;
    case print::Problem::kNoSuchQueue:
      ShowStop(owner, FillText("(*v*)The printer queue %s does not exist.", queue));
      break;
    case print::Problem::kNotAccepting:
      ShowStop(owner, FillText("(*v*)The printer queue %s does not accept jobs.", queue));
      break;
    case print::Problem::kQueueStopped:
      ShowStop(owner, FillText("(*v*)The printer queue %s is stopped.", queue));
      break;
    case print::Problem::kNoAnswer:
      static_assert(print::kServerAnswerTimeoutMs == 30000, "the box names the time-out");
      ShowStop(owner, FillText("(*v*)The print server %s did not answer within 30 s.", status.server));
      break;
    case print::Problem::kGivenUp:
      break;  // the job was aborted: no box of its own
    case print::Problem::kRequestFailed:
    case print::Problem::kNone:
      ShowStop(owner, FillText("(*v*)The printer queue %s refused the job.", queue) +
                          (status.message.empty() ? "" : " (" + status.message + ")"));
      break;
  }
}

int ResultOf(const print::Status& status) { return status.code != 0 ? status.code : kNoResult; }

// "COM", one character, ".", "D": the serial port to prime ("COM2"), else "".
std::string PortToPrime(const std::string& port) {
  // The length test comes first because characters 4 and 5 are read below. "COM2.DOS" gives
  // "COM2"; "COM12.DOS" gives "", since its character 4 is "2" and not the dot.
  if (port.size() < 6 || port.compare(0, 3, "COM") != 0 || port[4] != '.' || port[5] != 'D') return "";
  return port.substr(0, 4);
}

// Opens and closes the port's line once; true when it opened.
bool PrimePort(const std::string& name) {
  int id = OpenComm(name.c_str(), 0, 0);
  if (id < 0) return false;
  CloseComm(id);
  return true;
}

// The entry's driver (up to the first ",") and port (the next token, ended
// by "," or a space). False when either is missing.
bool SplitEntry(const std::string& entry, std::string* driver, std::string* port) {
  std::size_t comma = entry.find(',');
  if (comma == std::string::npos) return false;
  *driver = entry.substr(0, comma);
  // "cups:lab,COM2.DOS,15" gives the driver "cups:lab" and the port "COM2.DOS". A space right
  // after the comma ends the port at once, so it is empty and the split fails.
  std::size_t end = entry.find_first_of(", ", comma + 1);
  *port = entry.substr(comma + 1, end == std::string::npos ? std::string::npos : end - comma - 1);
  return !driver->empty() && !port->empty();
}

}  // namespace

std::string PrinterName() {
  char name[kOutputDriverSize] = {};
  host::GetStringDevice("Port Setup", "OutputDriver", name, sizeof name);
  // The test is case-sensitive: a name such as "usb" falls back to the default, while "Upper" is
  // kept.
  if (name[0] == '\0' || name[0] == 'u') return kDefaultPrinterName;
  return name;
}

std::string QueueNameFor(const std::string& printer, const std::string& driver) {
  std::string prefix = kQueuePrefix;
  // The driver must be longer than the prefix, so a bare "cups:" names no queue and the printer
  // name is used instead.
  if (driver.size() > prefix.size() && driver.compare(0, prefix.size(), prefix) == 0) return driver.substr(prefix.size());
  std::string queue = printer;
  for (char& c : queue) {
    if (c == ' ') c = '_';
  }
  return queue;
}

bool OpenOutputDevice(HWND owner, PrinterTarget* target) {
  *target = PrinterTarget{};
  target->printer = PrinterName();
  char entry[kEntrySize] = {};
  if (host::GetStringHarlund("devices", target->printer.c_str(), entry, sizeof entry) == 0 || entry[0] == '\0') {
    // A missing entry becomes three characters, passes the length test below and fails in
    // SplitEntry, so it shows the second box. The first box is for an entry of one or two
    // characters.
    std::snprintf(entry, sizeof entry, ",,");
  }
  if (std::string(entry).size() < 3) {
    ShowChannelBox(owner, "(*v*)Tesmira Output Driver not installed in Print Manager", "(*v*)Cut",
                   kBoxOk | kBoxIconStop);
    return false;
  }
  if (!SplitEntry(entry, &target->driver, &target->port)) {
    ShowChannelBox(owner, "(*v*)ERROR Installing Tesmira Output Driver", "(*v*)Cut", kBoxOk | kBoxIconStop);
    return false;
  }
  target->queue = QueueNameFor(target->printer, target->driver);
  target->primed_port = PortToPrime(target->port);
  // The outcome is only recorded in the target; a port that does not open does not stop the job.
  if (!target->primed_port.empty()) target->primed = PrimePort(target->primed_port);
  return true;
}

int StartDeviceDoc(HWND owner) {
  DeviceDocument& document = Document();
  document = DeviceDocument{};
  PrinterTarget target;
  if (!OpenOutputDevice(owner, &target)) return 0;
  document.queue = target.queue;
  print::Status status;
  // A server that takes a request and never answers is given up on at an
  // abort (a signal, the abort button) as well as after its time-out.
  print::SetStopQuestion([] { return GetAbort() != 0; });
  document.job = print::StartRawJob(target.queue, kPrinterDocumentName, kPrinterDocumentName, &status);
  if (document.job == nullptr) {
    ShowQueueProblem(owner, status, target.queue);
    return 0;
  }
  CreateAbortDlg(owner);
  return 1;
}

bool WriteDevicePassThrough(const char* bytes, std::size_t count) {
  if (GetAbortFlag() != 0) return false;
  DeviceDocument& document = Document();
  // A failed job (or none) is reported once, not for every string.
  if (document.failed) return false;
  if (document.job == nullptr) {
    document.failed = true;
    ReportMessage(kMessageNotification, "(*v*)DRIVER ERROR %d", kNoResult);
    return false;
  }
  print::Status status = document.job->Write(bytes, count);
  if (count > 0) document.wrote = true;
  if (status.ok()) return true;
  document.failed = true;
  ReportMessage(kMessageNotification, "(*v*)DRIVER ERROR %d", ResultOf(status));
  return false;
}

bool EndDeviceDoc(bool aborted) {
  DeviceDocument& document = Document();
  if (document.job == nullptr) return true;
  // A job that sent no data has nothing to print: it is withdrawn from the
  // server rather than finished as an empty document, which it refuses.
  if (aborted || document.failed || !document.wrote) {
    print::Status status = document.job->Cancel();
    if (!status.ok()) ReportMessage(kMessageNotification, "(*v*)DRIVER ERROR %d @ ABORTDOC", ResultOf(status));
  } else {
    print::Status status = document.job->Finish();
    if (!status.ok()) {
      document.failed = true;
      ReportMessage(kMessageNotification, "(*v*)DRIVER ERROR %d @ ENDDOC", ResultOf(status));
    }
  }
  document.job.reset();
  return !aborted && !document.failed;
}

bool DeviceDocOpen() { return Document().job != nullptr; }
// The reference is to the shared state, and the next StartDeviceDoc changes the text behind it; a
// caller that needs the name longer must copy it.
const std::string& DeviceDocQueue() { return Document().queue; }

}  // namespace transport
