#include "base/setting_numbers.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

int32_t Saturate(long long v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

const char* SkipBlanks(const char* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

// One whole number at p: its value and where the field ends (at a comma or
// the text's end, blanks skipped); null when the field is something else.
const char* WholeField(const char* p, int32_t* value) {
  const char* q = SkipBlanks(p);
  const char* digits = q + (*q == '-' || *q == '+' ? 1 : 0);
  if (!std::isdigit(static_cast<unsigned char>(*digits))) return nullptr;
  char* end = nullptr;
  long long v = std::strtoll(q, &end, 10);
  const char* after = SkipBlanks(end);
  if (*after != ',' && *after != '\0') return nullptr;
  *value = Saturate(v);
  return after;
}

// The text of the field starting at p, up to its comma, for a message.
std::string FieldText(const char* p) {
  const char* q = SkipBlanks(p);
  const char* comma = std::strchr(q, ',');
  std::size_t n = comma != nullptr ? static_cast<std::size_t>(comma - q) : std::strlen(q);
  while (n > 0 && IsBlank(q[n - 1])) --n;
  if (n > 40) n = 40;
  std::string field(q, n);
  for (char& c : field) {
    if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) c = '?';  // shown, never sent
  }
  return field;
}

}  // namespace

int32_t LeadingInteger(const char* text) {
  if (text == nullptr) return 0;
  return Saturate(std::strtoll(text, nullptr, 10));
}

int ScanSettingNumbers(const char* text, int32_t* values, int count) {
  if (text == nullptr || values == nullptr) return 0;
  const char* p = text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      if (*p != ',') return i;
      ++p;
    }
    char* end = nullptr;
    long long v = std::strtoll(p, &end, 10);
    if (end == p) return i;
    values[i] = Saturate(v);
    p = end;
  }
  return count;
}

WholeNumbers ReadWholeNumbers(const char* text, int32_t* values, int count) {
  WholeNumbers read;
  if (text == nullptr || values == nullptr) return read;
  const char* p = text;
  bool comma = false;  // the last field read ended at a comma
  while (read.fields < count) {
    int32_t value = 0;
    const char* end = WholeField(p, &value);
    if (end == nullptr) break;
    values[read.fields++] = value;
    comma = *end == ',';
    p = comma ? end + 1 : end;
    if (!comma) break;
  }
  read.rest = p;
  // A field read ends at a comma only when another follows: then the rest
  // is a field that is not a number, or one more than `count`.
  read.clean = read.fields == 0 ? *SkipBlanks(p) == '\0' : !comma;
  return read;
}

std::string WholeNumbersFault(const WholeNumbers& read, int count) {
  if (read.clean) return "";
  const char* rest = read.rest != nullptr ? read.rest : "";
  if (read.fields == count) return "more than " + std::to_string(count) + (count == 1 ? " number" : " numbers");
  return "field " + std::to_string(read.fields + 1) + " \"" + FieldText(rest) + "\" is not a whole number";
}
