// Dialog number fields that show a length in the user's display unit and
// read it back within limits. Lengths are stored in centimetres; the unit
// code is 300 (inches), 301 (millimetres) or anything else for a plain
// number (usually 0 or 317).
#pragma once

#include <cstddef>

#include "tesout/win_types.h"

inline constexpr int kUnitInches = 300;
inline constexpr int kUnitMillimetres = 301;
inline constexpr int kUnitPlainNumber = 317;
inline constexpr std::size_t kLengthFieldBytes = 20;

// Writes length `cm` into buffer (at least 20 bytes) in the unit: inches
// with 5 decimals, millimetres with 4, else a whole number. A length beyond
// +-1,000,000 is written as 0.
void FormatLengthField(char* buffer, double cm, int unit);
// Formats the length as above and sets it as the text of control `id`.
void SetLengthField(HWND dialog, int id, double cm, int unit);
// Reads control `id` (20 characters), adds `step` (display units), converts
// to cm and keeps the value within minimum..maximum (cm); writes the result
// back to the control. When a typed value (`step` 0) was corrected and the
// range notice is armed for this control, shows "(*v*)Resetting value to
// range limit.", selects the control's text and disarms the notice.
// Returns the length in cm.
double ReadLengthField(HWND dialog, int id, double step, double maximum, double minimum, int unit);

// The range notice: dialogs arm it for the control the user edited.
void ArmRangeMessage(bool armed);
void SetRangeMessageControl(int id);  // the 16-bit control id
void ArmRangeMessage(bool armed, int id);
bool RangeMessageArmed();
