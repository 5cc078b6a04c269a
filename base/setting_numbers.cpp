#include "base/setting_numbers.h"

#include <climits>
#include <cstdlib>

namespace {

int32_t Saturate(long long v) {
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace

int32_t LeadingInteger(const char* text) {
  if (text == nullptr) return 0;
  return Saturate(std::strtoll(text, nullptr, 10));
}

int ScanSettingNumbers(const char* text, int32_t* values, int count) {
  if (text == nullptr || values == nullptr) return 0;
  const char* p = text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) {
      if (*p != ',') return i;
      ++p;
    }
    char* end = nullptr;
    long long v = std::strtoll(p, &end, 10);
    if (end == p) return i;
    values[i] = Saturate(v);
    p = end;
  }
  return count;
}
