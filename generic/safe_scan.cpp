/*
 * Checks a scan format against its targets, then walks the same format over the input.
 * CheckScanFormat parses each conversion with ParseSpec and judges the next target with
 * TargetFault, stopping at the first fault. SafeScan runs that check before anything is stored,
 * then parses the format again without looking at the fault. Both walks must use up targets in the
 * same way, because the scan indexes them with no bounds check of its own. A mismatch ends the
 * scan but keeps the values already stored.
 */
#include "generic/safe_scan.h"

#include <cstring>

#include "generic/safe_scan_parts.h"

namespace safe_scan {
namespace {

constexpr const char* kFaultConversion = "unknown or unterminated conversion";

// strchr also finds the terminator, so '\0' would pass here and in IsFloatConversion; ParseSpec
// tests for '\0' before it asks.
bool IsIntegerConversion(char c) { return std::strchr("diuoxX", c) != nullptr; }
bool IsFloatConversion(char c) { return std::strchr("feEgG", c) != nullptr; }

// Reads the set of "%[" from p (just after the "["); returns the character
// after the closing "]", or null when the set is not closed.
const char* ParseSet(const char* p, ScanSpec* spec) {
  bool negate = false;
  if (*p == '^') {
    negate = true;
    ++p;
  }
  bool member[256] = {};
  // A "]" at this position is a member, not the end: "[]x]" takes "]" and "x". Because first is
  // set after the "^", "[^]x]" is read alike.
  const char* first = p;
  for (; *p != '\0'; ++p) {
    if (*p == ']' && p != first) break;
    unsigned char c = static_cast<unsigned char>(*p);
    // A range's end must not be "]", the terminator or a character below its start. "a-c" marks a,
    // b and c; in "a-]" and "z-a" the "-" is a plain member.
    if (p[1] == '-' && p[2] != ']' && p[2] != '\0' && static_cast<unsigned char>(p[2]) >= c) {
      for (unsigned v = c; v <= static_cast<unsigned char>(p[2]); ++v) member[v] = true;
      p += 2;
      continue;
    }
    member[c] = true;
  }
  if (*p != ']') return nullptr;
  for (int v = 0; v < 256; ++v) spec->set[v] = member[v] != negate;
  spec->set[0] = false;  // the end of the input is never part of a text
  return p + 1;
}

}  // namespace

const char* ParseSpec(const char* p, ScanSpec* spec, const char** fault) {
  *spec = ScanSpec{};
  *fault = nullptr;
  if (*p == '*') {
    spec->suppress = true;
    ++p;
  }
  if (*p >= '0' && *p <= '9') {
    long width = 0;
    while (*p >= '0' && *p <= '9') {
      // Growth stops at kMaxWidth while the loop still passes the remaining digits. The largest
      // step is 134217726 * 10 + 9 = 1342177269, which fits even a 32-bit long.
      if (width < kMaxWidth) width = width * 10 + (*p - '0');
      ++p;
    }
    spec->width = width > kMaxWidth ? kMaxWidth : static_cast<int>(width);
    if (spec->width == 0) {
      *fault = "a width of 0";
      return p;
    }
  }
  if (*p == 'l') {
    spec->long_size = true;
    ++p;
  }
  // One "l" is already taken, so an "l" found here is the second of "ll".
  if (*p != '\0' && std::strchr("hlLjztq", *p) != nullptr) {
    *fault = "a length modifier other than l";
    return p;
  }
  spec->conversion = *p;
  if (*p == 'n') {
    *fault = "%n";
    return p;
  }
  if (*p == 'p') {
    *fault = "%p";
    return p;
  }
  if (*p == '[') {
    const char* after = ParseSet(p + 1, spec);
    if (after == nullptr) *fault = kFaultConversion;
    return after != nullptr ? after : p + std::strlen(p);
  }
  if (*p == '\0' || !(IsIntegerConversion(*p) || IsFloatConversion(*p) || *p == 's' || *p == 'c' || *p == '%')) {
    *fault = kFaultConversion;
    return *p == '\0' ? p : p + 1;
  }
  // "%%" must stand bare: "%*%", "%5%" and "%l%" are refused.
  if (*p == '%' && (spec->suppress || spec->width >= 0 || spec->long_size)) {
    *fault = kFaultConversion;
    return p + 1;
  }
  if ((*p == 's' || *p == 'c') && spec->long_size) {
    *fault = "a wide text";
    return p + 1;
  }
  return p + 1;
}

ValueType TypeOf(const ScanSpec& spec) {
  if (IsIntegerConversion(spec.conversion)) return ValueType::Integer;
  if (IsFloatConversion(spec.conversion)) return spec.long_size ? ValueType::Double : ValueType::Float;
  if (spec.conversion == 'c') return ValueType::Chars;
  return ValueType::Text;
}

// Why the target cannot take the conversion's value; null when it can.
const char* TargetFault(const ScanSpec& spec, const ScanTarget& target) {
  if (target.address == nullptr) return "a target without an address";
  const ValueType type = TypeOf(spec);
  if (target.kind == ScanTargetKind::Int32) {
    return type == ValueType::Integer ? nullptr : "a conversion that does not scan an integer into an integer";
  }
  // A text needs 2 bytes, one character and the terminator, so capacity - 1 in ScanText is at
  // least 1 and cannot wrap.
  std::size_t needed = type == ValueType::Integer ? sizeof(int32_t)
                       : type == ValueType::Float ? sizeof(float)
                       : type == ValueType::Double ? sizeof(double)
                       : type == ValueType::Chars ? 1
                                                   : 2;
  return target.capacity >= needed ? nullptr : "a target too small for the conversion";
}

}  // namespace safe_scan

bool CheckScanFormat(const char* format, const ScanTarget* targets, std::size_t ntargets, ScanStatus* status) {
  using namespace safe_scan;
  ScanStatus local;
  ScanStatus& s = status != nullptr ? *status : local;
  s = ScanStatus{};
  std::size_t next = 0;
  const char* base = format == nullptr ? "" : format;
  for (const char* p = base; *p != '\0';) {
    if (*p != '%') {
      ++p;
      continue;
    }
    const char* start = p;
    ScanSpec spec;
    const char* fault = nullptr;
    p = ParseSpec(p + 1, &spec, &fault);
    // "%%" and suppressed conversions use up no target.
    if (fault == nullptr && spec.conversion != '%' && !spec.suppress) {
      if (next >= ntargets) fault = "more conversions than values to fill";
      else fault = TargetFault(spec, targets[next++]);
    }
    if (fault != nullptr) {
      s.refused = true;
      s.fault = fault;
      s.offset = static_cast<std::size_t>(start - base);
      return false;
    }
  }
  return true;
}

int SafeScan(const char* input, const char* format, ScanTarget* targets, std::size_t ntargets, ScanStatus* status) {
  using namespace safe_scan;
  if (!CheckScanFormat(format, targets, ntargets, status)) return 0;
  const char* text = input == nullptr ? "" : input;
  Input in(text);
  int assigned = 0;
  std::size_t next = 0;
  for (const char* p = format == nullptr ? "" : format; *p != '\0';) {
    if (IsScanSpace(*p)) {
      in.SkipSpace();
      ++p;
      continue;
    }
    if (*p != '%') {
      if (!in.Take(*p)) break;
      ++p;
      continue;
    }
    ScanSpec spec;
    const char* fault = nullptr;
    p = ParseSpec(p + 1, &spec, &fault);
    // White space before a "%%" match is skipped, which a plain literal does not do.
    if (spec.conversion == '%') {
      in.SkipSpace();
      if (!in.Take('%')) break;
      continue;
    }
    // The index stays below ntargets because the check counted the same conversions in the same
    // order.
    ScanTarget* target = spec.suppress ? nullptr : &targets[next++];
    if (!ScanOne(in, spec, target)) break;
    if (target != nullptr) ++assigned;
  }
  // "%d,%d" on "12,x" fails at the second conversion: 1 is returned and consumed is 3.
  if (status != nullptr) status->consumed = static_cast<std::size_t>(in.position() - text);
  return assigned;
}
