#include "setup/scan_ints.h"

#include <cctype>
#include <climits>
#include <cstdio>

int ScanCommaInts(const char* text, int32_t* values, std::size_t max_values) {
  if (text == nullptr) return -1;
  const char* p = text;
  int count = 0;
  for (std::size_t i = 0; i < max_values; ++i) {
    if (i > 0) {
      if (*p != ',') break;
      ++p;
    }
    while (std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (*p == '\0') return (i == 0) ? -1 : count;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = (*p++ == '-');
    if (!std::isdigit(static_cast<unsigned char>(*p))) break;
    long long v = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
      if (v < (1LL << 40)) v = v * 10 + (*p - '0');
      ++p;
    }
    if (negative) v = -v;
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    values[i] = static_cast<int32_t>(v);
    ++count;
  }
  return count;
}

int FormatCommaInts(const int32_t* values, std::size_t count, char* out, std::size_t cap) {
  if (cap == 0) return 0;
  std::size_t n = 0;
  out[0] = '\0';
  for (std::size_t i = 0; i < count; ++i) {
    int w = std::snprintf(out + n, cap - n, i == 0 ? "%d" : ",%d", static_cast<int>(values[i]));
    // A number must fit with its comma and terminator. With cap 6, 12 and 345 give "12": ",345"
    // needs five bytes and four are left.
    if (w < 0 || static_cast<std::size_t>(w) >= cap - n) {
      out[n] = '\0';  // never leave half a number
      break;
    }
    n += static_cast<std::size_t>(w);
  }
  return static_cast<int>(n);
}
