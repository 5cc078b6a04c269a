// Scanning one conversion of the checked scanner into its target.
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "generic/safe_scan_parts.h"

namespace safe_scan {
namespace {

constexpr uint64_t kMagnitudeCap = 0x1FFFFFFFFull;  // beyond every 32-bit value: saturates

// 99 lies above every base used here, so one "< base" test rejects both foreign characters and the
// terminator, and digit loops stop at the end of the input.
int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Characters a conversion may still take.
struct Budget {
  // Counts the sign, the "0x", the point and the exponent as well as digits. HasRoom only asks;
  // Spend takes one and fails when none is left.
  long left;
  bool Spend() {
    if (left <= 0) return false;
    --left;
    return true;
  }
  bool HasRoom() const { return left > 0; }
};

long WidthOr(const ScanSpec& spec, long fallback) { return spec.width >= 0 ? spec.width : fallback; }

// An integer of d i u o x X into *value (the 32-bit pattern). False when no
// digit was found.
bool ScanInteger(Input& in, const ScanSpec& spec, int32_t* value) {
  in.SkipSpace();
  // Taken after the white space, which therefore neither counts against the width nor is given
  // back when the scan fails.
  const char* start = in.position();
  Budget budget{WidthOr(spec, kMaxWidth)};
  bool negative = false;
  if ((in.Peek() == '-' || in.Peek() == '+') && budget.HasRoom()) {
    negative = in.Peek() == '-';
    budget.Spend();
    in.Advance();
  }
  int base = spec.conversion == 'o' ? 8 : (spec.conversion == 'x' || spec.conversion == 'X') ? 16 : 10;
  bool digits = false;
  // A leading 0 is taken before the base is settled. With %i, "017" turns octal and gives 15,
  // while %x reads "017" as 0x17.
  if ((spec.conversion == 'i' || base == 16) && in.Peek() == '0' && budget.HasRoom()) {
    budget.Spend();
    in.Advance();
    digits = true;  // the 0 counts as a number when nothing follows
    // The "x" is taken only if the width leaves room for it and a digit, and a hex digit follows.
    // "0x1F" under "%3i" gives 1 and leaves "F"; under "%2i" it gives 0 and leaves "x1F".
    if ((in.Peek() == 'x' || in.Peek() == 'X') && budget.left >= 2 && DigitValue(in.position()[1]) < 16) {
      budget.Spend();
      in.Advance();
      base = 16;
    } else if (spec.conversion == 'i') {
      base = 8;
    }
  }
  uint64_t magnitude = 0;
  while (budget.HasRoom() && DigitValue(in.Peek()) < base) {
    magnitude = magnitude * base + DigitValue(in.Peek());
    // Capping after each digit keeps the next multiplication within 64 bits. A capped value stays
    // capped, however many digits follow.
    if (magnitude > kMagnitudeCap) magnitude = kMagnitudeCap;
    digits = true;
    budget.Spend();
    in.Advance();
  }
  if (!digits) {
    // Gives back a sign that had no number after it.
    in.Reset(start);
    return false;
  }
  const bool is_signed = spec.conversion == 'd' || spec.conversion == 'i';
  if (is_signed) {
    // Negating in 64 bits lets -2147483648 through exactly, while 2147483648 is cut to 2147483647.
    int64_t v = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    *value = static_cast<int32_t>(v);
  } else {
    uint32_t u = magnitude > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(magnitude);
    // Unsigned negation wraps: "-1" under %u becomes 0xFFFFFFFF, which the int32_t holds as -1.
    if (negative) u = 0u - u;
    std::memcpy(value, &u, sizeof u);
  }
  return true;
}

// Takes digits while the budget lasts; returns how many.
int TakeDigits(Input& in, Budget& budget, std::string& text) {
  int n = 0;
  while (budget.HasRoom() && in.Peek() >= '0' && in.Peek() <= '9') {
    text += in.Peek();
    budget.Spend();
    in.Advance();
    ++n;
  }
  return n;
}

// A decimal floating number. False when there is no mantissa digit.
bool ScanFloat(Input& in, const ScanSpec& spec, double* value) {
  in.SkipSpace();
  const char* start = in.position();
  Budget budget{WidthOr(spec, kMaxWidth)};
  std::string text;
  if ((in.Peek() == '-' || in.Peek() == '+') && budget.Spend()) {
    // A "+" is taken from the input but left out of text, since from_chars accepts no leading
    // plus.
    if (in.Peek() == '-') text += '-';
    in.Advance();
  }
  int mantissa = TakeDigits(in, budget, text);
  if (in.Peek() == '.' && budget.HasRoom()) {
    text += '.';
    budget.Spend();
    in.Advance();
    mantissa += TakeDigits(in, budget, text);
  }
  // Digits on either side of the point will do, so "5." and ".5" pass while "." and "-" fail.
  if (mantissa == 0) {
    in.Reset(start);
    return false;
  }
  if ((in.Peek() == 'e' || in.Peek() == 'E') && budget.HasRoom()) {
    const char* before = in.position();
    Budget saved = budget;
    // Collected apart from text, so an "e" without digits can be dropped: "1e+" gives 1 and leaves
    // "e+" in the input.
    std::string exponent = "e";
    budget.Spend();
    in.Advance();
    if ((in.Peek() == '-' || in.Peek() == '+') && budget.Spend()) {
      exponent += in.Peek();
      in.Advance();
    }
    if (TakeDigits(in, budget, exponent) > 0) {
      text += exponent;
    } else {
      in.Reset(before);
      budget = saved;
    }
  }
  double v = 0;
  // from_chars takes "." as the decimal point whatever the locale is.
  auto result = std::from_chars(text.data(), text.data() + text.size(), v);
  if (result.ec == std::errc::result_out_of_range) v = text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
  *value = v;
  return true;
}

// %s and %[: at least one character, at most width and capacity - 1.
bool ScanText(Input& in, const ScanSpec& spec, ScanTarget* target) {
  if (spec.conversion == 's') in.SkipSpace();
  long most = WidthOr(spec, kMaxWidth);
  // A 4-byte buffer given "hello" under %s gets "hel" and the terminator; "lo" stays for the next
  // conversion. A suppressed text is bounded by its width alone.
  if (target != nullptr && static_cast<std::size_t>(most) > target->capacity - 1) {
    most = static_cast<long>(target->capacity - 1);
  }
  char* out = target != nullptr ? static_cast<char*>(target->address) : nullptr;
  long taken = 0;
  while (taken < most && !in.AtEnd()) {
    // char may be signed, so the set is indexed through unsigned char.
    unsigned char c = static_cast<unsigned char>(in.Peek());
    bool takes = spec.conversion == 's' ? !IsScanSpace(in.Peek()) : spec.set[c];
    if (!takes) break;
    if (out != nullptr) out[taken] = in.Peek();
    ++taken;
    in.Advance();
  }
  // Nothing has been written at this point, so a failed text leaves the buffer as it was.
  if (taken == 0) return false;
  if (out != nullptr) out[taken] = '\0';
  return true;
}

// %c: exactly width characters (1 by default), at most the capacity.
bool ScanChars(Input& in, const ScanSpec& spec, ScanTarget* target) {
  long count = WidthOr(spec, 1);
  if (target != nullptr && static_cast<std::size_t>(count) > target->capacity) {
    count = static_cast<long>(target->capacity);
  }
  const char* p = in.position();
  // All characters are checked before any is copied or taken: "%3c" on "ab" fails with buffer and
  // position unchanged. Stopping at the first '\0' also keeps the read inside the input.
  for (long i = 0; i < count; ++i) {
    if (p[i] == '\0') return false;
  }
  // No terminator is added, so the caller must know the count.
  if (target != nullptr) std::memcpy(target->address, p, static_cast<std::size_t>(count));
  for (long i = 0; i < count; ++i) in.Advance();
  return true;
}

}  // namespace

// Numbers are scanned into a local and copied only on success; characters and texts go straight
// into the target. It relies on CheckScanFormat having matched the target's size to the
// conversion.
bool ScanOne(Input& in, const ScanSpec& spec, ScanTarget* target) {
  switch (TypeOf(spec)) {
    case ValueType::Integer: {
      int32_t v = 0;
      if (!ScanInteger(in, spec, &v)) return false;
      // memcpy, because a Buffer target's address need not be aligned for the number; the same
      // holds for float and double below.
      if (target != nullptr) std::memcpy(target->address, &v, sizeof v);
      return true;
    }
    case ValueType::Float:
    case ValueType::Double: {
      double v = 0;
      if (!ScanFloat(in, spec, &v)) return false;
      if (target == nullptr) return true;
      if (TypeOf(spec) == ValueType::Double) {
        std::memcpy(target->address, &v, sizeof v);
      } else {
        // A value beyond the float range becomes an infinity, as C gives.
        float f = std::isfinite(v) && std::fabs(v) > FLT_MAX ? (v < 0 ? -HUGE_VALF : HUGE_VALF) : static_cast<float>(v);
        std::memcpy(target->address, &f, sizeof f);
      }
      return true;
    }
    case ValueType::Chars:
      return ScanChars(in, spec, target);
    case ValueType::Text:
      return ScanText(in, spec, target);
  }
  return false;
}

}  // namespace safe_scan
