#include "fuzz_input.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "format_reference.h"
#include "tesout/driver.h"
#include "generic/command_lines.h"
#include "generic/format_command.h"
#include "generic/generic_config.h"
#include "generic/read_generic_setup.h"
#include "base/safe_format.h"
#include "generic/send_command.h"
#include "generic/variable_table.h"

namespace {

class Input {
 public:
  Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint64_t Word(int bytes) {
    uint64_t v = 0;
    // The first byte ends up highest: 1 then 2 gives 258.
    for (int i = 0; i < bytes; ++i) v = v << 8 | Byte();
    return v;
  }
  // The rest as text (NULs become '%' so templates stay rich in conversions).
  std::string Rest(std::size_t most) {
    std::string s;
    while (at_ < size_ && s.size() < most) {
      char c = static_cast<char>(data_[at_++]);
      s.push_back(c == '\0' ? '%' : c);
    }
    return s;
  }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

double SomeDouble(Input& in) {
  static const double kPicks[] = {0, -0.0, 1, -1, 0.5, 2540, 1e300, -1e-300, 5e-324, INFINITY, NAN, 123456.789};
  uint8_t how = in.Byte();
  // Selector bytes below 128 pick a listed edge value (14 % 12 = 2 picks 1); the others take the
  // next eight bytes as a raw bit pattern, which can be any double.
  if (how < 128) return kPicks[how % (sizeof kPicks / sizeof kPicks[0])];
  uint64_t bits = in.Word(8);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

long long SomeInt(Input& in) {
  uint8_t how = in.Byte();
  // Half of the selectors give a value from -128 to 127, small enough to serve as a width or
  // precision in the comparison with C.
  if (how < 128) return static_cast<int8_t>(in.Byte());
  return static_cast<long long>(in.Word(8));
}

// Runs on over all calls and grows only when an input gets as far as the comparison with C printf.
std::size_t comparisons = 0;

const char* kTexts[] = {"", "abc", "C:/path/job.plt", "%d%n%s"};

// Reference values are affordable: every number in the format and every
// '*' value is small.
bool Affordable(const std::string& format, const FormatArg* args, std::size_t n) {
  long run = 0;
  for (char c : format) {
    // Any other character ends the number, so "%12.34f" is checked as 12 and then 34. Returning as
    // soon as the limit is passed also keeps run from overflowing on a long row of digits.
    run = c >= '0' && c <= '9' ? run * 10 + (c - '0') : 0;
    if (run > 3000) return false;
  }
  for (std::size_t i = 0; i < n; ++i) {
    // Every integer value is held to the limit, since nothing here tells which of them a '*' will
    // consume.
    if (args[i].kind == FormatArgKind::Int && (args[i].i > 3000 || args[i].i < -3000)) return false;
  }
  return true;
}

}  // namespace

bool FuzzFormatter(const uint8_t* data, std::size_t size, std::string* failure) {
  Input in(data, size);
  // Capacity 0, a tiny one of 1 to 16, or 1040. Bytes 1, 8, 20 give 5: the first is no multiple of
  // 64, the second is a multiple of 8, and 1 + 20 % 16 is 5.
  std::size_t cap = in.Byte() % 64 == 0 ? 0 : (in.Byte() % 8 == 0 ? 1 + in.Byte() % 16 : 1040);
  std::size_t n = in.Byte() % 7;
  FormatArg args[6];
  for (std::size_t i = 0; i < n; ++i) {
    uint8_t kind = in.Byte() % 3;
    if (kind == 0) args[i] = FormatArg::Int(SomeInt(in));
    else if (kind == 1) args[i] = FormatArg::Double(SomeDouble(in));
    else args[i] = FormatArg::Text(kTexts[in.Byte() % 4]);
  }
  std::string format = in.Rest(1200);
  // The extra byte after the capacity is a marker that must survive the call.
  std::vector<char> out(cap + 1, '\x7f');
  FormatStatus status;
  int written = SafeFormat(cap == 0 ? nullptr : out.data(), cap, format.c_str(), args, n, &status);
  // The result counts characters stored, not characters needed as with snprintf, so capacity 5
  // allows at most 4.
  if (written < 0 || (cap > 0 && static_cast<std::size_t>(written) >= cap) || (cap == 0 && written != 0)) {
    *failure = "length out of range";
    return false;
  }
  if (cap > 0 && out[static_cast<std::size_t>(written)] != '\0') {
    *failure = "not terminated";
    return false;
  }
  if (out[cap] != '\x7f') {
    *failure = "wrote past the capacity";
    return false;
  }
  if (status.valid != IsFormatValid(format.c_str(), args, n)) {
    *failure = "validity differs";
    return false;
  }
  if (status.valid && cap > 1 && Affordable(format, args, n)) {
    ++comparisons;
    std::string expected = ReferenceFormat(format.c_str(), args, n);
    std::string got(out.data(), static_cast<std::size_t>(written));
    // A cut result must equal the start of the full one: for "12345" and capacity 4, "123" is
    // right.
    if (expected.compare(0, cap - 1, got) != 0 || (expected.size() < cap - 1 && expected != got)) {
      *failure = "differs from C printf for \"" + format + "\": \"" + got + "\" != \"" + expected + "\"";
      return false;
    }
  }
  return true;
}

std::size_t FuzzComparisons() { return comparisons; }

bool FuzzCommandPath(const uint8_t* data, std::size_t size, std::string* failure) {
  GenericConfig* config = Generic();
  MoveControlTable* table = Variables();
  if (config == nullptr || table == nullptr) {
    *failure = "no configuration loaded";
    return false;
  }
  Input in(data, size);
  static const char* kPreLines[] = {"", "N%d ", "%s%n", "%099d"};
  static const char* kTerms[] = {"", ";\r\n", "~", "%d"};
  std::strcpy(config->PreLine, kPreLines[in.Byte() % 4]);
  std::strcpy(config->Term, kTerms[in.Byte() % 4]);
  static const int kDivisors[] = {0, 1, 40, -3};
  Settings().divisor = kDivisors[in.Byte() % 4];
  CommandLines().line_counter = static_cast<int>(SomeInt(in));
  CommandLines().line_increment = static_cast<int>(SomeInt(in));
  for (int k = 0; k < kVariableCount; ++k) {
    std::snprintf(table->entry[k].command, sizeof table->entry[k].command, k % 2 ? "V%d=%%.2f" : "V%d=%%d~", k + 1);
    table->entry[k].value = static_cast<int32_t>(SomeInt(in));
  }
  double values[6];
  int count = in.Byte() % 7;
  for (int i = 0; i < count; ++i) values[i] = SomeDouble(in);
  int32_t variableValue = static_cast<int32_t>(SomeInt(in));
  bool capture = in.Byte() % 4 == 0;
  std::string text = in.Rest(1200);

  // Backslash on an exactly sized copy: it must stay inside it.
  std::vector<char> decoded(text.begin(), text.end());
  decoded.push_back('\0');
  Backslash(decoded.data());
  if (std::strlen(decoded.data()) > text.size()) {
    *failure = "Backslash made the text longer";
    return false;
  }
  const char* templ = decoded.data();

  if (capture) {
    char record[82];
    std::memcpy(record, templ, strnlen(templ, sizeof record - 1));
    record[strnlen(templ, sizeof record - 1)] = '\0';
    SetCaptureMode(true);
    FormatCommand(record, sizeof record, values, count);
    SetCaptureMode(false);
    if (strnlen(record, sizeof record) >= sizeof record) {
      *failure = "capture overran the record text";
      return false;
    }
  } else {
    FormatCommand(templ, values, count);
  }
  char command[30];
  std::size_t c = strnlen(templ, sizeof command - 1);
  std::memcpy(command, templ, c);
  command[c] = '\0';
  SendVariableCommand(command, variableValue);

  char stored[82];
  std::memcpy(stored, templ, strnlen(templ, sizeof stored - 1));
  stored[strnlen(templ, sizeof stored - 1)] = '\0';
  int length = AdjustCmdAlloc(stored, sizeof stored);
  if (length < 0 || length > static_cast<int>(sizeof stored) || strnlen(stored, sizeof stored) >= sizeof stored) {
    *failure = "AdjustCmdAlloc overran its buffer";
    return false;
  }
  char label[10] = "N1";
  AdjustPrelineAlloc(label, static_cast<int>(SomeInt(in)));
  if (strnlen(label, sizeof label) >= sizeof label) {
    *failure = "AdjustPrelineAlloc overran the label";
    return false;
  }
  return true;
}
