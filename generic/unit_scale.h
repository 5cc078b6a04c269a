// Unit texts of the move-control variables ("in/sec", "0.1mm", "sec").
#pragma once

// Unit codes.
inline constexpr int kUnitInch = 300;
inline constexpr int kUnitMillimetre = 301;
inline constexpr int kUnitCentimetre = 316;
inline constexpr int kUnitNone = -1;

// Reads a units text: the first of "mm", "in", '"', "cm", "sec" found in it
// gives the unit code, and *value receives the size of one variable unit in
// centimetres (in seconds for "sec"): the number at the start of the text
// (1 when there is none or it is 0) times 0.1, 2.54 or 1. With no unit found
// the code is kUnitNone and the value 1.0. Null counts as "".
int ParseUnitScale(const char* units, double* value);
