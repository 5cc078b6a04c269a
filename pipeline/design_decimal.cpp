#include "pipeline/design_decimal.h"

#include <cstdint>

namespace {

// Powers of ten a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::ptrdiff_t kMaxDecimals = 22;
constexpr std::ptrdiff_t kMaxDigits = 19;        // any 19 digits fit in 64 bits
constexpr uint64_t kExactIntegers = 1ULL << 53;  // every integer below is a double

// Appends the digits from p on to *digits; returns where they end.
const char* TakeDigits(const char* p, const char* end, uint64_t* digits) {
  uint64_t v = *digits;  // wraps for more than kMaxDigits digits, which are refused
  for (unsigned digit; p < end && (digit = static_cast<unsigned>(*p - '0')) < 10; ++p) v = v * 10 + digit;
  *digits = v;
  return p;
}

}  // namespace

const char* ReadPlainDecimalAt(const char* p, const char* end, double* value) {
  bool negative = p < end && *p == '-';
  if (negative) ++p;
  uint64_t digits = 0;
  const char* start = p;
  p = TakeDigits(p, end, &digits);
  std::ptrdiff_t count = p - start;
  std::ptrdiff_t decimals = 0;
  if (p < end && *p == '.') {
    const char* fraction = p + 1;
    p = TakeDigits(fraction, end, &digits);
    decimals = p - fraction;
    count += decimals;
    // A second point ends the number there, and the text is not a plain one.
    if (p < end && *p == '.') return nullptr;
  }
  if (count == 0 || count > kMaxDigits || decimals > kMaxDecimals || digits >= kExactIntegers) return nullptr;
  // Both operands are exact, so the one correctly rounded division gives
  // the nearest double to the decimal.
  double v = static_cast<double>(digits) / kExactPowers[decimals];
  *value = negative ? -v : v;
  return p;
}

bool ReadPlainDecimal(const char* s, std::size_t n, double* value) {
  double v = 0;
  if (ReadPlainDecimalAt(s, s + n, &v) != s + n) return false;
  *value = v;
  return true;
}
