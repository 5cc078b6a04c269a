// Reading comma-separated integer lists from stored settings, the way the
// stored forms were always read ("%d,%d,..."): leading blanks before each
// number are skipped, the numbers are separated by single commas, and
// reading stops at the first text that does not fit.
#pragma once

#include <cstddef>
#include <cstdint>

// Scans up to max_values numbers of text into values. Returns how many were
// read, or -1 when the text holds nothing but blanks (no number was tried).
// Values out of the 32-bit range are clamped.
int ScanCommaInts(const char* text, int32_t* values, std::size_t max_values);

// Formats values as decimal numbers separated by commas into out (cap bytes,
// always terminated). Returns the length written.
int FormatCommaInts(const int32_t* values, std::size_t count, char* out, std::size_t cap);
