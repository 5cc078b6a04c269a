// Plain decimal numbers as designs write them ("-12.345"), read without
// the C library's general conversion: the common case of a design line.
#pragma once

#include <cstddef>

// Reads s[0..n) when it is an optional minus, digits and an optional point
// with more digits, whose digits taken as one integer stay below 2^53, with
// at most 22 decimals. The value is the nearest double, exactly what strtod
// gives for the same text. False (*value untouched) for anything else: the
// caller converts it the general way.
bool ReadPlainDecimal(const char* s, std::size_t n, double* value);
