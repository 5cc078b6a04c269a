#include "apps/tesout/decimal_number.h"

#include <cstdint>

namespace {

// Powers of ten a double holds exactly.
constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                   1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxDecimals = 22;
constexpr int kMaxSignificant = 15;  // below 2^53: the digits are exact as a double

}  // namespace

bool ReadPlainDecimal(const char* s, std::size_t n, double* value) {
  std::size_t i = 0;
  bool negative = n > 0 && s[0] == '-';
  if (negative) ++i;
  uint64_t digits = 0;
  int significant = 0, decimals = 0, seen = 0;
  bool point = false;
  for (; i < n; ++i) {
    char c = s[i];
    if (c == '.') {
      if (point) return false;
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return false;
    ++seen;
    if (point) ++decimals;
    if (significant > 0 || c != '0') ++significant;
    digits = digits * 10 + static_cast<uint64_t>(c - '0');
    if (significant > kMaxSignificant || decimals > kMaxDecimals) return false;
  }
  if (seen == 0) return false;
  // Both operands are exact, so the one correctly rounded division gives
  // the nearest double to the decimal.
  double v = static_cast<double>(digits) / kExactPowers[decimals];
  *value = negative ? -v : v;
  return true;
}
