// The table of every device ini setting the library reads: section, key,
// type, default, sane range and unit. The device checker (`tesout
// check-device`) and the checks when a device loads work from it.
//
// Sane ranges (values outside them are refused when the device loads):
// - [Setup] "page": three whole numbers, length and width 0 … 10,000,000
//   thousandths of an inch (254 m), resolution 1 … 100,000 plotter units
//   per inch;
// - [Setup] "ZRes" and "DigitizeRes": 1 … 100,000 units per inch;
// - [Setup] "scale": each present value 1 … 100,000 units per inch.
// Together they keep every position on the page within 32 bits (at most
// 10,000 inches × 100,000 units per inch = 10^9 plotter units).
#pragma once

#include <cstdint>
#include <string>

enum class SettingType : unsigned char {
  Integer,   // a number (its leading signed decimal digits)
  Numbers,   // comma-separated numbers
  Text,      // used as stored
  Template,  // a command template, escapes decoded
};

// The range of one number; minimum > maximum means any value.
struct SettingRange {
  int32_t minimum = 1;
  int32_t maximum = 0;
  bool Checked() const { return minimum <= maximum; }
};

struct DeviceSettingDef {
  const char* section;      // "Tool" stands for the tool sections Tool1 … Tool4
  const char* key;          // a '#' stands for a decimal number (V1 … V12, move1 … move4)
  SettingType type;
  const char* defaultText;  // the default as the reader uses it; "" for none
  const char* unit;         // "" for a plain number, a switch or a text
  int fields;               // numbers of a Numbers text (1 otherwise)
  SettingRange range[3];    // per field
  // Read strictly (base/setting_numbers.h): exactly `fields` whole numbers,
  // or the value is refused; the others are read by the lenient rule.
  bool whole = false;
};

// The table, `*count` entries.
const DeviceSettingDef* DeviceSettingDefs(int* count);

// The definition of section/key (names compare without regard to case;
// tool sections Tool1 … Tool4 match "Tool"); null for a key no part of the
// library reads. Every command template key of [Generic] and the tool
// sections is found.
const DeviceSettingDef* FindDeviceSetting(const char* section, const char* key);

// Checks a stored value against the definition's ranges. Returns "" when it
// is within them, else the fault ("value 2147483647 of field 3 is outside
// 1 … 100000 plotter units per inch"). Empty fields are not checked, but a
// value of a strict key must be exactly its whole numbers ("field 3
// \"1.016e3\" is not a whole number").
std::string CheckSettingValue(const DeviceSettingDef& def, const char* value);
