// Display units of the Move Control dialog's device-defined rows: the unit
// text of a [MoveControl] V-line becomes a label in the user's unit and a
// factor (display units per stored unit); fields show and read values
// through that factor.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct MoveUnit {
  double factor = 0;  // display units per stored unit; 0 or 1: plain integers
  std::string label;  // the unit text as shown
};

// The unit of V-line unit text `unit` for display unit `display` (300
// inches, 301 millimetres, other: as stored).
MoveUnit MoveUnitOf(const char* unit, int display);

// A stored value as shown with factor f: "%0.5f" of value × f, or the
// integer when f is 0 or 1.
std::string FormatMoveValue(int32_t value, double factor);
// A field's text read back with factor f: the nearest stored unit, or the
// integer of the text when f is 0 or 1. Text that is no number reads as 0.
int32_t ParseMoveValue(const char* text, double factor);
