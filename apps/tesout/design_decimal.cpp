#include "apps/tesout/design_decimal.h"

#include <cstdint>

namespace {

// Powers of ten a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::ptrdiff_t kMaxDecimals = 22;
constexpr std::ptrdiff_t kMaxDigits = 19;        // any 19 digits fit in 64 bits
constexpr uint64_t kExactIntegers = 1ULL << 53;  // every integer below is a double

bool IsDigit(char c) { return static_cast<unsigned>(c - '0') < 10; }

// Adds the digits from *p on (at most one more than kMaxDigits) to *value;
// returns how many there were.
std::ptrdiff_t TakeDigits(const char** p, const char* end, uint64_t* value) {
  const char* start = *p;
  const char* stop = end - start > kMaxDigits ? start + kMaxDigits + 1 : end;
  const char* q = start;
  uint64_t v = *value;
  for (; q < stop && IsDigit(*q); ++q) v = v * 10 + static_cast<unsigned>(*q - '0');
  *p = q;
  *value = v;
  return q - start;
}

}  // namespace

const char* ReadPlainDecimalAt(const char* p, const char* end, double* value) {
  bool negative = p < end && *p == '-';
  if (negative) ++p;
  uint64_t digits = 0;
  std::ptrdiff_t whole = TakeDigits(&p, end, &digits);
  std::ptrdiff_t decimals = 0;
  if (p < end && *p == '.') {
    ++p;
    decimals = TakeDigits(&p, end, &digits);
  }
  // More digits, a second point or too many digits: not a plain number.
  if ((p < end && (IsDigit(*p) || *p == '.')) || whole + decimals == 0 || whole + decimals > kMaxDigits ||
      decimals > kMaxDecimals || digits >= kExactIntegers) {
    return nullptr;
  }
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
