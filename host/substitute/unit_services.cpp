// Display units, length conversions and memory.
//
// Internal lengths are thousandths of an inch. The user's unit is
// [Preferences] "Units": 301 millimetres, anything else inches (300).
// Display precision: inches 3 decimals, millimetres 2; the finer "2"
// variants one decimal more (inches 4, millimetres 3).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "host/substitute/host_state.h"
#include "host/substitute/units.h"

namespace substitute {
namespace {

int GetUnitsService() { return CurrentUnits(); }

void GetUnitScale(double* out) {
  if (out != nullptr) *out = CurrentUnits() == kUnitsMillimetres ? 25.4 : 1.0;
}

void LongtoFloatString(int32_t internal_length, char* out, int size) {
  CopyToBuffer(FormatLength(internal_length, CurrentUnits(), false), out, size);
}

void LongToFloatString2(int32_t internal_length, char* out, int size) {
  CopyToBuffer(FormatLength(internal_length, CurrentUnits(), true), out, size);
}

int32_t FloatStringtoLongString(const char* text) { return ParseLength(text, CurrentUnits()); }

void* SafeMalloc(size_t size) { return std::malloc(size == 0 ? 1 : size); }

void SafeFree(void* block) { std::free(block); }

}  // namespace

int CurrentUnits() {
  if (!State().open) return kUnitsInches;
  return ApplicationIni().GetInt("Preferences", "Units", kUnitsInches) == kUnitsMillimetres ? kUnitsMillimetres
                                                                                           : kUnitsInches;
}

std::string FormatLength(int32_t internal_length, int units, bool finer) {
  bool mm = units == kUnitsMillimetres;
  double value = mm ? internal_length * 0.0254 : internal_length / 1000.0;
  int decimals = (mm ? 2 : 3) + (finer ? 1 : 0);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

int32_t ParseLength(const char* text, int units) {
  if (text == nullptr) return 0;
  double value = std::strtod(text, nullptr);
  if (!std::isfinite(value)) return 0;
  double internal = units == kUnitsMillimetres ? value / 0.0254 : value * 1000.0;
  internal = std::round(internal);
  if (internal > INT32_MAX) return INT32_MAX;
  if (internal < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(internal);
}

void FillUnitServices(TesHostServices& table) {
  table.GetUnits = GetUnitsService;
  table.GetUnitScale = GetUnitScale;
  table.LongtoFloatString = LongtoFloatString;
  table.LongToFloatString2 = LongToFloatString2;
  table.FloatStringtoLongString = FloatStringtoLongString;
  // The finer display form reads back the same way.
  table.FloatStringToLong = FloatStringtoLongString;
  table.SafeMalloc = SafeMalloc;
  table.SafeFree = SafeFree;
}

}  // namespace substitute
