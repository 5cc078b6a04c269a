// Reading numbers out of stored setting texts, one rule for every reader:
// a number is the leading signed decimal digits after blanks, as atol reads
// them, saturated to 32 bits (stored texts are outside input).
#pragma once

#include <cstdint>

// The leading signed decimal number of `text` (0 when it starts otherwise
// or is null), saturated to the 32-bit range.
int32_t LeadingInteger(const char* text);

// Reads up to `count` comma-separated numbers of `text` into `values`: blanks
// before each number are skipped, the numbers are separated by single commas,
// and reading stops at the first text that does not fit. Values that were not
// read keep what they held. Returns how many were read.
int ScanSettingNumbers(const char* text, int32_t* values, int count);
