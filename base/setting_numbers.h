// Reading numbers out of stored setting texts (outside input), one rule for
// every reader of a key: the lenient rule reads the leading signed decimal
// digits after blanks, as atol reads them; the strict rule, for settings
// whose every number counts, takes a field only when it is a whole number
// and nothing else. Both saturate to 32 bits.
#pragma once

#include <cstdint>
#include <string>

// The leading signed decimal number of `text` (0 when it starts otherwise
// or is null), saturated to the 32-bit range.
int32_t LeadingInteger(const char* text);

// Reads up to `count` comma-separated numbers of `text` into `values`: blanks
// before each number are skipped, the numbers are separated by single commas,
// and reading stops at the first text that does not fit. Values that were not
// read keep what they held. Returns how many were read.
int ScanSettingNumbers(const char* text, int32_t* values, int count);

// The strict reading of a comma-separated list of whole numbers: each field
// is blanks, an optional sign, decimal digits and blanks, and nothing else
// ("1.016e3", "24000.9" and "12x" are not whole numbers).
struct WholeNumbers {
  int fields = 0;              // the whole numbers read, up to the first field that is not one
  bool clean = false;          // nothing but blanks is left after them (no field that is not a number)
  const char* rest = nullptr;  // where the text left starts
};

// Reads up to `count` fields of `text` strictly into `values`; values not
// read keep what they held. Fewer fields than `count` are clean: a setting
// may leave its last numbers out.
WholeNumbers ReadWholeNumbers(const char* text, int32_t* values, int count);

// What is wrong with a text that ReadWholeNumbers did not find clean: ""
// when it is clean, else "field 3 \"1.016e3\" is not a whole number" or
// "more than 3 numbers".
std::string WholeNumbersFault(const WholeNumbers& read, int count);
