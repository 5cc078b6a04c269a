/*
 * Converts tool values to blank-separated text and back, for both the ini library and the document
 * items. The scanners take one token at a time through NextToken and stop at the first that does
 * not parse, returning how many were good. ReadToolNumbers combines them for a library entry and
 * names the first thing wrong with it. The writers put a blank before each value, so items can be
 * joined directly.
 */
#include "routing/tool_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The next token of text from *cursor into token (cut at cap - 1 characters);
// false at the end.
bool NextToken(const char** cursor, char* token, std::size_t cap) {
  const char* p = *cursor;
  while (IsBlank(*p)) ++p;
  if (*p == '\0') return false;
  std::size_t n = 0;
  while (*p != '\0' && !IsBlank(*p)) {
    // One byte stays free for the terminator; the cursor still moves past the whole token.
    if (n + 1 < cap) token[n++] = *p;
    ++p;
  }
  token[n] = '\0';
  *cursor = p;
  return true;
}

// Decimal digits, sign, point and exponent only: no hexadecimal, "inf" or "nan".
bool IsDecimalText(const char* token) {
  // strtod would accept the excluded forms. A misplaced sign such as "1-2" passes here and is
  // refused by the end checks in the parsers.
  return *token != '\0' && std::strspn(token, "+-0123456789.eE") == std::strlen(token);
}

bool ParseReal(const char* token, float* value) {
  if (!IsDecimalText(token)) return false;
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(token, &end);
  if (end == token || *end != '\0' || !std::isfinite(v)) return false;
  // Refused before the cast, which is undefined for a value outside float's range.
  if (std::fabs(v) > std::numeric_limits<float>::max()) return false;
  *value = static_cast<float>(v);
  return true;
}

bool ParseInteger(const char* token, long minimum, long maximum, long* value) {
  if (!IsDecimalText(token)) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(token, &end, 10);
  // "1.5" stops at the point and is refused. The errno test matters where long has 32 bits: an
  // overflow comes back as the largest long, which is within the limits.
  if (end == token || *end != '\0' || errno == ERANGE || v < minimum || v > maximum) return false;
  *value = v;
  return true;
}

constexpr std::size_t kTokenBytes = 64;

// Lets ReadToolNumbers tell a token that did not parse from one that is absent.
int CountTokens(const char* text) {
  char token[kTokenBytes];
  int n = 0;
  while (NextToken(&text, token, sizeof token)) ++n;
  return n;
}

}  // namespace

// Seven significant digits: 0.5 gives " 0.5" and a third gives " 0.3333333". The decimal point
// follows the C locale, here as in strtod, and has to be '.' for IsDecimalText to accept the text.
std::string RealsItem(const float* values, std::size_t count) {
  std::string item;
  for (std::size_t i = 0; i < count; ++i) {
    char text[32];
    std::snprintf(text, sizeof text, " %1.7g", static_cast<double>(values[i]));
    item += text;
  }
  return item;
}

std::string ToolIdentityItem(const ToolData& tool) {
  char text[48];
  std::snprintf(text, sizeof text, " %ld %d %d", static_cast<long>(tool.Id), tool.Type, tool.Turret);
  return text;
}

// The order D1, H1, D2, H2 is the one both readers expect.
std::string ToolDimensionsItem(const ToolData& tool) {
  const float values[4] = {tool.D1, tool.H1, tool.D2, tool.H2};
  return RealsItem(values, 4);
}

int ScanReals(const char* text, float* values, int max_values) {
  if (text == nullptr) return 0;
  char token[kTokenBytes];
  int count = 0;
  while (count < max_values && NextToken(&text, token, sizeof token)) {
    // "1 2 x 4" gives 2: nothing after the bad token is read, and the remaining values keep what
    // the caller put there.
    if (!ParseReal(token, &values[count])) break;
    ++count;
  }
  return count;
}

int ScanIntegers(const char* text, long* values, int max_values, long minimum, long maximum) {
  if (text == nullptr) return 0;
  char token[kTokenBytes];
  int count = 0;
  while (count < max_values && NextToken(&text, token, sizeof token)) {
    if (!ParseInteger(token, minimum, maximum, &values[count])) break;
    ++count;
  }
  return count;
}

// Returns null for a complete tool, else a phrase for the notice. Fields are stored as they pass,
// so those before the fault stay set; tool must not be null.
const char* ReadToolNumbers(const char* text, ToolData* tool) {
  long ints[3] = {};
  int n = ScanIntegers(text, ints, 3, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  if (n > 0) tool->Id = static_cast<int32_t>(ints[0]);
  if (n < 2) return n < 1 ? "no identifier" : "no type";
  if (ints[1] < kToolFirstType || ints[1] > kToolLastType) return "a type outside 10..17";
  tool->Type = static_cast<int16_t>(ints[1]);
  if (n < 3 || ints[2] < 0 || ints[2] > kMaxTurret) return "no turret number within 0..32000";
  tool->Turret = static_cast<int16_t>(ints[2]);
  // The reals follow the three integers.
  const char* cursor = text;
  char token[kTokenBytes];
  // All three integers are known to be present by now, so this leaves the cursor just before D1.
  for (int i = 0; i < 3; ++i) NextToken(&cursor, token, sizeof token);
  float reals[4] = {};
  int m = ScanReals(cursor, reals, 4);
  float* fields[4] = {&tool->D1, &tool->H1, &tool->D2, &tool->H2};
  for (int i = 0; i < m; ++i) {
    // D1 has to be above 0, while H1, D2 and H2 may be 0.
    bool usable = i == 0 ? reals[i] > 0.0f : reals[i] >= 0.0f;
    if (!usable) return i == 0 ? "a diameter D1 that is not above 0" : "a negative dimension";
    *fields[i] = reals[i];
  }
  // After "1 2 0 x" three values were read but four tokens stand there, so one is bad; after "1 2
  // 0" both counts are 3, so one is missing.
  if (m < 4) return CountTokens(cursor) > m ? "a dimension that is not a finite number" : "fewer than four dimensions";
  return nullptr;
}
