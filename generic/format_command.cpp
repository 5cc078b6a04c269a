#include "generic/format_command.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "generic/command_lines.h"
#include "generic/read_generic_setup.h"
#include "base/safe_format.h"
#include "generic/send_command.h"
#include "generic/template_scale.h"
#include "generic/variable_table.h"

void SetCaptureMode(bool on) { CommandLines().capture_mode = on ? 1 : 0; }

bool CaptureMode() { return CommandLines().capture_mode != 0; }

namespace {

constexpr std::size_t kBuffer = kExpansionLimit + 1;
static_assert(kBuffer <= kCommandLimit + 1, "an expansion fits SendCommandInPlace's line");

void CopyCut(char* to, std::size_t capacity, const char* from) {
  std::size_t n = strnlen(from, capacity - 1);
  std::memmove(to, from, n);
  to[n] = '\0';
}

// The number after a '%' as atoi reads it (saturated).
long ReferenceNumber(const char* p) {
  char* end = nullptr;
  long n = std::strtol(p, &end, 10);
  return end == p ? 0 : n;
}

// "%N" references from `from` on: variable N's command with its value.
void SendVariableReferences(const char* from) {
  MoveControlTable* table = Variables();
  if (table == nullptr) return;
  for (const char* p = std::strchr(from, '%'); p != nullptr; p = std::strchr(p + 1, '%')) {
    long n = ReferenceNumber(p + 1);
    if (n < 1 || n > 11) continue;
    const MoveControlVariable& v = table->entry[n - 1];
    char command[sizeof v.command + 1];
    CopyCut(command, sizeof command, v.command);
    SendVariableCommand(command, v.value);
  }
}

// Templates prepared once for many expansions: the scaling rule's result
// (the template with its star factor texts cut out, the factors, where the
// rule stopped) and the parsed form of that text. A template is found again
// by its text, the number of values and "Divisor", so any change of the
// text, however it is made, prepares it anew.
struct PreparedTemplate {
  char source[kBuffer];  // the template as given, cut to kExpansionLimit
  std::size_t sourceLength;
  int count;
  int divisor;
  char scaled[kBuffer];  // after the scaling rule
  double factors[kMostTemplateValues];
  std::size_t stop;  // where the rule stopped in `scaled`
  bool references;   // a "%" follows there: variable references may be sent
  ParsedFormat parsed;  // of `scaled`
  // A template whose text after its last value conversion holds variable
  // references ("G1 X%.4lf Y%.4lf %1~") does not parse as a whole: then the
  // conversions are parsed up to the last value, and what the formatter
  // makes of the rest, which no value reaches, is kept as it comes out.
  bool split;
  ParsedFormat head;  // of `scaled`, its first `count` conversions
  char tail[kBuffer];
  std::size_t tailLength;
  bool filled;
};

// True when every "%" of `text` begins "%%" or a variable reference "%N"
// (N from 1 to 11, its digits right after the "%").
bool OnlyVariableReferences(const char* text) {
  for (const char* p = std::strchr(text, '%'); p != nullptr; p = std::strchr(p, '%')) {
    if (p[1] == '%') {
      p += 2;
      continue;
    }
    if (p[1] < '0' || p[1] > '9') return false;
    char* end = nullptr;
    long n = std::strtol(p + 1, &end, 10);
    if (n < 1 || n > 11) return false;
    p = end;
  }
  return true;
}

// Fills the split form of a template that does not parse as a whole; false
// when its value conversions do not parse or its rest is not references.
// A template may use fewer values than the driver passes ("G1 Z%.4lf %2~"
// of a Z move takes one of its two): the head is then its value
// conversions, as many as there are before the references.
bool PrepareSplit(PreparedTemplate* p) {
  std::size_t length = 0;
  int conversions = p->count;
  while (conversions > 0 &&
         !(ParseFormatHead(p->scaled, static_cast<std::size_t>(conversions), &p->head, &length) &&
           OnlyVariableReferences(p->scaled + length))) {
    --conversions;
  }
  if (conversions == 0) return false;
  const char* rest = p->scaled + length;
  p->tailLength = static_cast<std::size_t>(SafeFormatQuietly(p->tail, sizeof p->tail, rest, nullptr, 0));
  return true;
}

// A job uses a handful of templates over and over; more are prepared in turn.
constexpr std::size_t kPreparedTemplates = 8;

PreparedTemplate g_prepared[kPreparedTemplates];
std::size_t g_next = 0;

bool Matches(const PreparedTemplate& p, const char* templ, std::size_t length, int count, int divisor) {
  return p.filled && p.sourceLength == length && p.count == count && p.divisor == divisor &&
         std::memcmp(p.source, templ, length) == 0;
}

// The prepared form of `templ` (not null) for `count` values (0…
// kMostTemplateValues). It stays valid until another template is prepared.
const PreparedTemplate& PrepareTemplate(const char* templ, int count) {
  std::size_t length = strnlen(templ, kExpansionLimit);
  int divisor = Settings().divisor;
  for (const PreparedTemplate& p : g_prepared) {
    if (Matches(p, templ, length, count, divisor)) return p;
  }
  PreparedTemplate& p = g_prepared[g_next];
  g_next = (g_next + 1) % kPreparedTemplates;
  std::memcpy(p.source, templ, length);
  p.source[length] = '\0';
  p.sourceLength = length;
  p.count = count;
  p.divisor = divisor;
  std::memcpy(p.scaled, p.source, length + 1);
  p.stop = ApplyScalingRule(p.scaled, count, p.factors);
  p.references = std::strchr(p.scaled + p.stop, '%') != nullptr;
  ParseFormat(p.scaled, &p.parsed);
  p.split = !p.parsed.usable && PrepareSplit(&p);
  p.filled = true;
  return p;
}

// Expands through the split form when the values suit its conversions
// (then the bytes are those of the whole text); false otherwise. *length
// receives the expansion's length.
bool ExpandSplit(const PreparedTemplate& p, const FormatArg* values, int count, char* out, std::size_t capacity,
                 std::size_t* length) {
  if (!p.split || !FormatValuesSuit(p.head, values, static_cast<std::size_t>(count))) return false;
  std::size_t n = static_cast<std::size_t>(SafeFormat(out, capacity, p.head, values, static_cast<std::size_t>(count)));
  std::size_t more = std::min(p.tailLength, capacity - 1 - n);
  std::memcpy(out + n, p.tail, more);
  out[n + more] = '\0';
  *length = n + more;
  return true;
}

int Expand(const char* templ, char* writable, std::size_t capacity, const FormatArg* values, int count) {
  if (templ == nullptr || templ[0] == '\0') return 0;
  if (count < 0) count = 0;
  if (count > kMostTemplateValues) count = kMostTemplateValues;
  const PreparedTemplate& prepared = PrepareTemplate(templ, count);
  FormatArg scaled[kMostTemplateValues];
  for (int k = 0; k < count; ++k) {
    scaled[k] = values[k];
    if (scaled[k].kind == FormatArgKind::Double) scaled[k].d *= prepared.factors[k];
  }
  // The expansion is made where SendCommandInPlace puts its label and Term.
  char line[kInPlaceBuffer];
  char* expansion = line + kLabelRoom;
  std::size_t length = 0;
  if (!ExpandSplit(prepared, scaled, count, expansion, kBuffer, &length)) {
    length = static_cast<std::size_t>(
        SafeFormat(expansion, kBuffer, prepared.parsed, scaled, static_cast<std::size_t>(count)));
  }
  if (CaptureMode()) {
    if (writable == nullptr || capacity == 0) {
      FormatDebugLine("FormatCommand: capture mode without a writable template");
      return 0;
    }
    CopyCut(writable, capacity, expansion);
    return 1;
  }
  // Sending may prepare other templates: the references are read from a copy.
  const bool references = prepared.references && Settings().divisor != 1;
  char rest[kBuffer];
  if (references) CopyCut(rest, sizeof rest, prepared.scaled + prepared.stop);
  int result = SendCommandInPlace(line, length);
  if (references) SendVariableReferences(rest);
  return result;
}

int ExpandNumbers(const char* templ, char* writable, std::size_t capacity, const double* values, int count) {
  if (values == nullptr || count < 0) count = 0;
  if (count > kMostTemplateValues) count = kMostTemplateValues;
  FormatArg args[kMostTemplateValues];
  for (int k = 0; k < count; ++k) args[k] = FormatArg::Double(values[k]);
  return Expand(templ, writable, capacity, args, count);
}

}  // namespace

int FormatCommand(const char* templ, std::initializer_list<double> values) {
  return ExpandNumbers(templ, nullptr, 0, values.begin(), static_cast<int>(values.size()));
}

int FormatCommand(const char* templ, const double* values, int count) {
  return ExpandNumbers(templ, nullptr, 0, values, count);
}

int FormatCommand(char* templ, std::size_t capacity, std::initializer_list<double> values) {
  return ExpandNumbers(templ, templ, capacity, values.begin(), static_cast<int>(values.size()));
}

int FormatCommand(char* templ, std::size_t capacity, const double* values, int count) {
  return ExpandNumbers(templ, templ, capacity, values, count);
}

int FormatCommandText(const char* templ, const char* text) {
  FormatArg arg = FormatArg::Text(text != nullptr ? text : "");
  return Expand(templ, nullptr, 0, &arg, 1);
}

FormatArg VariableCommandValue(const char* command, int32_t value) {
  const char* percent = command != nullptr ? std::strchr(command, '%') : nullptr;
  if (percent != nullptr && percent[1] != 'd' && percent[1] != 'u' && percent[1] != '\0' && percent[2] != '\0' &&
      percent[3] == 'f') {
    static const double kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    char digit = percent[2];
    int places = digit >= '1' && digit <= '6' ? digit - '0' : 1;
    return FormatArg::Double(value / kPowers[places]);
  }
  return FormatArg::Int(value);
}

std::string VariableCommandText(const char* command, int32_t value) {
  if (command == nullptr || command[0] == '\0') return "";
  if (std::strchr(command, '%') == nullptr) return command;
  char line[kBuffer];
  SafeFormat(line, sizeof line, command, {VariableCommandValue(command, value)});
  return line;
}

void SendVariableCommand(const char* command, int32_t value) {
  if (command == nullptr || command[0] == '\0') return;
  SendCommand(VariableCommandText(command, value).c_str());
}
