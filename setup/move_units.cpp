#include "setup/move_units.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/number_fields.h"
#include "generic/unit_scale.h"

namespace {

constexpr double kInchesPerCm = 0.39370078740157477;
constexpr double kInchesPerMm = 0.03937007874015748;
constexpr double kEpsilon = 2.220446e-16;

// Factors 0 and 1 both mean plain integers; excluding 0 here also keeps ParseMoveValue from
// dividing by it.
bool UsesFactor(double f) { return std::fabs(f - 1) > kEpsilon && std::fabs(f) > kEpsilon; }

// A length unit of code `code` (v cm per stored unit) in display unit d.
MoveUnit LengthUnit(int code, double v, int d, const char* text) {
  if (code == kUnitInch) {
    // With v = 2.54 cm per stored unit this is 1 inch, shown as 25.4 mm.
    if (d == kUnitMillimetres) return {v * kInchesPerCm * 25.4, "mm"};
    return {v * kInchesPerCm, "in"};
  }
  if (code == kUnitMillimetre) {
    if (d == kUnitInches) return {v * 10 * kInchesPerMm, "in"};
    return {v * 10, "mm"};
  }
  if (d == kUnitInches) return {v * kInchesPerCm, "in"};
  if (d == kUnitMillimetres) return {v * 10, "mm"};
  return {v, text};
}

int32_t ClampToInt32(double x) {
  // The negated comparisons send NaN to INT32_MIN too, since casting it to an integer is
  // undefined.
  if (!(x > -2147483648.0)) return INT32_MIN;
  if (!(x < 2147483647.0)) return INT32_MAX;
  return static_cast<int32_t>(x);
}

}  // namespace

MoveUnit MoveUnitOf(const char* unit, int display) {
  const char* text = unit ? unit : "";
  bool rate = std::strstr(text, "/s") != nullptr || std::strstr(text, "/m") != nullptr;
  double v = 1;
  int code = ParseUnitScale(text, &v);
  if (code == kUnitNone) {
    if (std::strstr(text, "sec") != nullptr && v == 0.001) return {1, "ms"};
    return {v, text};
  }
  MoveUnit u = LengthUnit(code, v, display, text);
  if (rate) u.label += "/sec";
  return u;
}

std::string FormatMoveValue(int32_t value, double factor) {
  char text[64];
  if (UsesFactor(factor)) {
    std::snprintf(text, sizeof text, "%0.5f", value * factor);
  } else {
    std::snprintf(text, sizeof text, "%d", value);
  }
  return text;
}

int32_t ParseMoveValue(const char* text, double factor) {
  // Half units round upward: 2.5 gives 3 and -2.5 gives -2.
  if (UsesFactor(factor)) return ClampToInt32(std::floor(std::atof(text) / factor + 0.5));
  return ClampToInt32(static_cast<double>(std::strtoll(text, nullptr, 10)));
}
