// One question to the device and its answer: the entry read and checked,
// the command written, the answer read under bounded time-outs.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "host/messages.h"
#include "tesout/driver.h"
#include "host/host.h"
#include "jobcontrol/interrogation.h"
#include "platform/comm/line_status.h"
#include "tesout/output.h"
#include "transport/comm_functions.h"

namespace interrogation {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kCaption = "(*v*)Interrogating";
constexpr int kMinDrainMs = 1000;  // time the command gets to leave the port, at least

// Waits until the command has left the port (at most one byte queued).
// False when it did not within the time allowed: what waits is discarded.
bool DrainCommand(int32_t port_id, int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms < kMinDrainMs ? kMinDrainMs : timeout_ms);
  for (;;) {
    comm::LineStatus status;
    transport::GetCommError(port_id, &status);
    if (status.out_queue <= 1) return true;
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  transport::PurgeCommTransmit(port_id);
  return false;
}

// Reads the answer as GetCommString does (until the terminator, a
// character's time-out or `most` characters), but never longer in all
// than kMaxAnswerTimeMs. Returns the characters stored.
int ReadAnswer(int32_t port_id, int timeout_ms, int most, int terminator, char* out) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(kMaxAnswerTimeMs);
  int stored = 0;
  while (stored < most && Clock::now() < deadline) {
    int c = GetCommChar(port_id, timeout_ms);
    if (c < 0 || c == (terminator & 0xFF)) break;
    out[stored++] = static_cast<char>(c);
  }
  out[stored] = '\0';
  return stored;
}

// Writes the command and waits for it to leave; false (after the message)
// when the port did not take it.
bool SendCommand(int32_t port_id, const Entry& entry, int timeout_ms) {
  FlushComm(port_id, 1);
  const int length = static_cast<int>(std::strlen(entry.command));
  if (WriteComm(port_id, entry.command, length) <= 0) {
    comm::LineStatus status;
    unsigned error = transport::GetCommError(port_id, &status);
    ShowPortMessage(kPortMessageOk, kCaption, "(*v*)Error sending data to plotter: %X\r\nCheck connection.", error);
    return false;
  }
  if (!DrainCommand(port_id, timeout_ms)) {
    ShowPortMessage(kPortMessageOk, kCaption, "(*v*)Device not responding: %s", "");
    return false;
  }
  return true;
}

}  // namespace

Answer Query(int32_t port_id, const char* key) {
  Answer answer;
  char text[kEntryBytes] = {};
  host::GetStringDevice("Interrogation", key, text, sizeof text);
  if (text[0] == '\0') {
    ShowPortMessage(kPortMessageOk, kCaption, "(*v*)Interrogation command is not supported: %80s", key);
    return answer;
  }
  Backslash(text);
  std::memcpy(answer.entry, text, sizeof answer.entry);
  Entry entry = ParseEntry(text);
  // An entry that cannot be asked is refused before anything is sent: the
  // check the device ini checker reports too.
  std::string fault = EntryFault(key, entry);
  if (!fault.empty()) {
    ReportMessage(kMessageDebug, "Interrogation: [Interrogation] %s refused: %s", key, fault.c_str());
    ShowPortMessage(kPortMessageOk, kCaption, "(*v*)Error in prompt string: %80s", answer.entry);
    return answer;
  }
  if (port_id < 0) return answer;
  const int timeout_ms = entry.timeout_ms;
  if (entry.command[0] != '~' && !SendCommand(port_id, entry, timeout_ms)) return answer;
  // Reading waits for the port's output queue: what an earlier talk left
  // there must leave first, within the time allowed.
  if (entry.command[0] == '~' && !DrainCommand(port_id, timeout_ms)) {
    ShowPortMessage(kPortMessageOk, kCaption, "(*v*)Device not responding: %s", "");
    return answer;
  }
  const int most = entry.length;
  if (ReadAnswer(port_id, timeout_ms, most, entry.terminator, answer.text) == 0) {
    ShowPortMessage(kPortMessageOk, kCaption, "(*v*)Device not responding: %s", answer.text);
    return answer;
  }
  std::memcpy(answer.format, entry.format, sizeof answer.format);
  answer.ok = true;
  return answer;
}

}  // namespace interrogation
