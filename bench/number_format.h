// The floor's number formatter: whole plotter units written as decimal
// text by hand, with no locale, no parsing of a format and no rounding.
#pragma once

#include <cstdint>

// Writes v in decimal at out; returns the end (no terminator).
char* AppendInt(char* out, int32_t v);

// Writes units / 10^decimals with exactly `decimals` digits after the point
// (decimals 0..6; 0 writes a whole number), as printf's "%.<decimals>f"
// prints that quotient. Returns the end (no terminator).
char* AppendFixed(char* out, int32_t units, int decimals);

// Copies a zero-terminated text to out; returns the end.
inline char* AppendText(char* out, const char* text) {
  while (*text != '\0') *out++ = *text++;
  return out;
}
