/*
 * Converts a units text into a unit code and a size by searching for known unit names.
 */
#include "generic/unit_scale.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

int ParseUnitScale(const char* units, double* value) {
  if (units == nullptr) units = "";
  double n = std::atof(units);
  if (std::fabs(n) <= DBL_EPSILON) n = 1.0;
  struct Unit {
    const char* text;
    int code;
    double size;
  };
  // Order decides when several match: "in/sec" stops at "in" and gives 2.54, while "0.1mm" gives
  // 0.1 * 0.1 = 0.01.
  static const Unit kUnits[] = {
      {"mm", kUnitMillimetre, 0.1}, {"in", kUnitInch, 2.54}, {"\"", kUnitInch, 2.54},
      {"cm", kUnitCentimetre, 1.0}, {"sec", kUnitNone, 1.0},
  };
  for (const Unit& unit : kUnits) {
    if (std::strstr(units, unit.text) != nullptr) {
      if (value != nullptr) *value = n * unit.size;
      return unit.code;
    }
  }
  if (value != nullptr) *value = 1.0;
  return kUnitNone;
}
