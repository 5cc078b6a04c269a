/*
 * Writes integers as decimal text with integer arithmetic alone, into a caller's buffer that must
 * be large enough, as nothing checks it.
 */
#include "bench/number_format.h"

namespace {

constexpr uint32_t kPowers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// Digits of v, most significant first.
char* AppendUnsigned(char* out, uint32_t v) {
  // Ten digits hold the largest 32-bit value, 4294967295.
  char digits[10];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (n > 0) *out++ = digits[--n];
  return out;
}

// Subtracting as unsigned also handles the lowest int32_t, whose negation would overflow.
uint32_t Magnitude(int32_t v) { return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v); }

}  // namespace

char* AppendInt(char* out, int32_t v) {
  if (v < 0) *out++ = '-';
  return AppendUnsigned(out, Magnitude(v));
}

// For -5 with 3 decimals the whole part is 0, so the sign is written from units itself: -0.005.
char* AppendFixed(char* out, int32_t units, int decimals) {
  if (decimals <= 0) return AppendInt(out, units);
  if (decimals > 6) decimals = 6;
  uint32_t m = Magnitude(units);
  if (units < 0) *out++ = '-';
  out = AppendUnsigned(out, m / kPowers[decimals]);
  *out++ = '.';
  uint32_t fraction = m % kPowers[decimals];
  for (int d = decimals - 1; d >= 0; --d) {
    *out++ = static_cast<char>('0' + fraction / kPowers[d]);
    fraction %= kPowers[d];
  }
  return out;
}
