#include "generic/scan_ints.h"

#include <cctype>
#include <cstdio>

#include "base/setting_numbers.h"

int ScanCommaInts(const char* text, int32_t* values, std::size_t max_values) {
  if (text == nullptr) return -1;
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  if (*p == '\0') return -1;
  int count = max_values > 0x7fffffff ? 0x7fffffff : static_cast<int>(max_values);
  return ScanSettingNumbers(text, values, count);
}

int FormatCommaInts(const int32_t* values, std::size_t count, char* out, std::size_t cap) {
  if (cap == 0) return 0;
  std::size_t n = 0;
  out[0] = '\0';
  for (std::size_t i = 0; i < count; ++i) {
    int w = std::snprintf(out + n, cap - n, i == 0 ? "%d" : ",%d", static_cast<int>(values[i]));
    if (w < 0 || static_cast<std::size_t>(w) >= cap - n) {
      out[n] = '\0';  // never leave half a number
      break;
    }
    n += static_cast<std::size_t>(w);
  }
  return static_cast<int>(n);
}
