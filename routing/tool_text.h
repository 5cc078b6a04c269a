// The text forms of a tool: the items a tool is written as (" %ld %d %d"
// of Id, Type, Turret; " %1.7g" of each real) and the checked reading of
// blank-separated numbers back from them. Stored texts come from files and
// host documents, so every number is read strictly: a token that is not
// wholly a decimal number, or a real that is not finite, ends the reading.
#pragma once

#include <cstddef>
#include <string>

#include "tesout/tool_data.h"

// Item texts of a tool (each starts with a blank).
std::string ToolIdentityItem(const ToolData& tool);         // Id, Type, Turret
std::string ToolDimensionsItem(const ToolData& tool);       // D1, H1, D2, H2
std::string RealsItem(const float* values, std::size_t count);

// Splits text at blanks and tabs (runs count as one) and reads up to
// max_values reals into values. Returns how many were read before the end,
// a token that is not a finite decimal number, or max_values.
int ScanReals(const char* text, float* values, int max_values);
// The same for integers within minimum..maximum (a value outside ends the reading).
int ScanIntegers(const char* text, long* values, int max_values, long minimum, long maximum);

// Why the numbers of a tool entry are not a whole tool, or null when they are.
// Reads Id, Type, Turret, D1, H1, D2, H2 into tool: the fields before the
// first missing or unusable one keep the values read, the rest stay 0.
// Usable: Type 10..17, Turret 0..32000, D1 above 0, H1, D2 and H2 not negative.
const char* ReadToolNumbers(const char* text, ToolData* tool);
