#include "generic/send_command.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

#include "transport/current_record.h"
#include "generic/device_settings.h"
#include "generic/generic_config.h"
#include "base/safe_format.h"
#include "host/host.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"
#include "generic/command_lines.h"

namespace {

constexpr std::size_t kLine = kCommandLimit + 1;

// Template texts of the loaded configuration, read within their slots.
struct Frame {
  char preline[sizeof(GenericConfig::PreLine)] = {};
  char term[sizeof(GenericConfig::Term)] = {};
  bool loaded = false;
};

Frame LoadFrame() {
  Frame f;
  const GenericConfig* config = Generic();
  if (config == nullptr) return f;
  f.loaded = true;
  std::memcpy(f.preline, config->PreLine, sizeof f.preline - 1);
  std::memcpy(f.term, config->Term, sizeof f.term - 1);
  return f;
}

std::size_t CopyCut(char* to, std::size_t most, const char* from) {
  std::size_t n = strnlen(from, most);
  std::memmove(to, from, n);
  to[n] = '\0';
  return n;
}

// A first line number that a label can carry.
long long UsableStart(long long start) { return start < 0 || start > kMostLineNumber ? 1 : start; }

// The job's first line number, read again when the numbering wraps.
long long FirstLineNumber() { return UsableStart(LoadedDeviceSettings().lines.start); }

// The counter's number, kept within 0…kMostLineNumber; the counter then
// grows by the increment, or starts again when it would pass the limit.
int TakeLineNumber() {
  CommandLineState& s = CommandLines();
  long long number = s.line_counter;
  if (number < 0 || number > kMostLineNumber) number = FirstLineNumber();
  long long next = number + s.line_increment;
  s.line_counter = static_cast<int>(next < 0 || next > kMostLineNumber ? FirstLineNumber() : next);
  return static_cast<int>(number);
}

// The PreLine template with its parsed form, parsed again whenever the
// text in the configuration differs from the one kept.
struct PreparedLabel {
  char text[sizeof(GenericConfig::PreLine)] = {};
  std::size_t length = 0;
  ParsedFormat parsed;
  bool filled = false;
};

const PreparedLabel& PrepareLabel(const char* preline) {
  static PreparedLabel prepared;
  std::size_t n = strnlen(preline, sizeof prepared.text - 1);
  if (!prepared.filled || prepared.length != n || std::memcmp(prepared.text, preline, n) != 0) {
    std::memcpy(prepared.text, preline, n);
    prepared.text[n] = '\0';
    prepared.length = n;
    ParseFormat(prepared.text, &prepared.parsed);
    prepared.filled = true;
  }
  return prepared;
}

// The label of a numbered line: sent on its own, or kept in the current NC
// record in recording mode (the unexpanded template when a record function
// already placed its template in the record's Text).
void SendLabel(const PreparedLabel& preline) {
  char label[kLabelLimit + 1];
  FormatArg number = FormatArg::Int(TakeLineNumber());
  SafeFormat(label, sizeof label, preline.parsed, &number, 1);
  if (InRecordingMode()) {
    NcCommandRecord& record = CurrentRecord();
    CopyCut(record.Label, sizeof record.Label - 1, record.Text[0] == '\0' ? label : preline.text);
    return;
  }
  sendstr(label);
}

// Without a send callback (whose blocks are one a string) and outside
// recording, the label and its line go out as one string when together
// they stay within kCommandLimit: the same bytes with one pass through the
// channel (an output stream takes them so too).
bool LabelGoesWithTheLine() { return !SendCallbackInstalled() && !InRecordingMode(); }

// Sends the label expanded in front of the line (length bytes at line,
// with kLabelRoom bytes of the buffer before it), as one string when both
// fit kCommandLimit, else one after the other; the result of the last
// sendstr.
int SendLabelledLine(const PreparedLabel& preline, char* line, std::size_t length) {
  char label[kLabelLimit + 1];
  FormatArg number = FormatArg::Int(TakeLineNumber());
  SafeFormat(label, sizeof label, preline.parsed, &number, 1);
  std::size_t n = strnlen(label, sizeof label - 1);  // as sendstr would take it
  if (n + length > kCommandLimit) {
    sendstr(label);
    return bsendstr(line, static_cast<int32_t>(length));
  }
  std::memcpy(line - n, label, n);
  return bsendstr(line - n, static_cast<int32_t>(n + length));
}

bool EndsWithLineEnd(const char* line, std::size_t n) {
  return n >= 3 && strncasecmp(line + n - 3, ";\r\n", 3) == 0;
}

}  // namespace

long long LineNumberAt(long long start, long long increment, long long n) {
  start = UsableStart(start);
  if (increment < 1 || n < 1) return start;
  long long per_round = (kMostLineNumber - start) / increment + 1;
  return start + ((n - 1) % per_round) * increment;
}

int SendCommand(const char* text) {
  if (text == nullptr || text[0] == '\0') return 0;
  char buffer[kInPlaceBuffer];
  std::size_t n = CopyCut(buffer + kLabelRoom, kCommandLimit, text);
  return SendCommandInPlace(buffer, n);
}

int SendCommandInPlace(char* buffer, std::size_t length) {
  char* line = buffer + kLabelRoom;
  const GenericConfig* config = Generic();
  const char* preline = config != nullptr ? config->PreLine : "";
  const char* term = config != nullptr ? config->Term : "";
  std::size_t termLength = config != nullptr ? strnlen(term, sizeof config->Term - 1) : 0;
  std::size_t n = strnlen(line, std::min(length, kCommandLimit - termLength));
  if (n == 0) return 0;
  line[n] = '\0';
  bool withTerm = true;
  if (line[n - 1] == '~') {
    line[--n] = '\0';
    withTerm = false;
  }
  if (withTerm) {
    std::memcpy(line + n, term, termLength);
    n += termLength;
    line[n] = '\0';
  }
  // A command begun goes out whole, and so does the rest of a line that an
  // earlier command left open: an abort takes effect at a line's end, so
  // that what an aborted job sends last starts on a line of its own.
  CommandLineState& s = CommandLines();
  if (!s.line_open && GetAbortFlag() != 0 && !transport::AbortHeld()) return GetAbortFlag();
  transport::AbortHold hold;
  s.line_open = !withTerm;
  if (preline[0] != '\0') {
    if (line[0] == '~') {
      CurrentRecord().Label[0] = '\0';
      return bsendstr(line + 1, static_cast<int32_t>(n - 1));
    }
    if (LabelGoesWithTheLine()) return SendLabelledLine(PrepareLabel(preline), line, n);
    SendLabel(PrepareLabel(preline));
  }
  return bsendstr(line, static_cast<int32_t>(n));
}

bool CommandLineOpen() { return CommandLines().line_open; }

void EndOpenCommandLine() {
  CommandLineState& s = CommandLines();
  if (!s.line_open) return;
  s.line_open = false;
  const GenericConfig* config = Generic();
  if (config == nullptr) return;
  char term[sizeof config->Term];
  CopyCut(term, sizeof term - 1, config->Term);
  if (term[0] == '\0') return;
  transport::AbortHold hold;
  sendstr(term);
}

int AdjustCmdAlloc(char* text, std::size_t capacity) {
  Frame f = LoadFrame();
  if (!f.loaded || text == nullptr || text[0] == '\0' || capacity == 0) return 0;
  std::size_t most = capacity - 1 < kCommandLimit ? capacity - 1 : kCommandLimit;
  char line[kLine];
  std::size_t n = CopyCut(line, most, text);
  bool withTerm = true;
  if (n > 0 && line[n - 1] == '~') {
    line[--n] = '\0';
    withTerm = false;
  }
  std::size_t start = f.preline[0] != '\0' && line[0] == '~' ? 1 : 0;
  if (withTerm) {
    if (n > 4 && EndsWithLineEnd(line, n) && strcasecmp(f.term, ";\r\n") == 0) n -= 3;
    n += CopyCut(line + n, most - n, f.term);
  }
  std::size_t length = CopyCut(text, most, line + start);
  return static_cast<int>(length + 1);
}

int AdjustCmdAlloc(char* text) { return AdjustCmdAlloc(text, kLine); }

int AdjustPrelineAlloc(char* label, int n, std::size_t capacity) {
  Frame f = LoadFrame();
  if (!f.loaded || label == nullptr || capacity == 0) return 0;
  // Negative starts number from 1, as they do when the job is sent.
  int start = LoadedDeviceSettings().lines.start;
  if (start < 0) start = 1;
  if (label[0] == '\0') return 0;
  if (f.preline[0] != '\0' && label[0] != '~') {
    long long number = LineNumberAt(start, CommandLines().line_increment, n);
    std::size_t room = capacity < kLabelLimit + 1 ? capacity : kLabelLimit + 1;
    return SafeFormat(label, room, f.preline, {FormatArg::Int(number)}) + 1;
  }
  label[0] = '\0';
  return 0;
}

int AdjustPrelineAlloc(char* label, int n) { return AdjustPrelineAlloc(label, n, kNcLabelSize); }
