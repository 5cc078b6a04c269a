// Lengths in the user's display unit. Internal lengths are thousandths of an
// inch; the unit codes are those of number fields (300 inches, 301 mm).
#pragma once

#include <cstdint>
#include <string>

namespace substitute {

constexpr int kUnitsInches = 300;
constexpr int kUnitsMillimetres = 301;

// [Preferences] "Units": 301 when it reads 301, else 300.
int CurrentUnits();
// The length as display text: inches with 3 decimals, millimetres with 2;
// finer adds one decimal.
std::string FormatLength(int32_t internal_length, int units, bool finer);
// Display text (a decimal number in units) as an internal length, rounded to
// the nearest; 0 for text that is not a number; saturates at the int32 range.
int32_t ParseLength(const char* text, int units);

}  // namespace substitute
