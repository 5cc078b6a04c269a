// Plain decimal numbers as designs write them ("-12.345"), read without
// the C library's general conversion: the common case of a design line.
#pragma once

#include <cstddef>

// Reads the plain decimal at the start of [p, end): an optional minus,
// digits and an optional point with more digits, whose digits taken as one
// integer stay below 2^53, with at most 22 decimals. The value is the
// nearest double, exactly what strtod gives for the same text. Returns
// where the number ends (the first byte that cannot continue it), or null
// (*value untouched) when the text there is no such number: the caller
// converts it the general way.
const char* ReadPlainDecimalAt(const char* p, const char* end, double* value);

// The same for the whole of s[0..n): false unless all of it is the number.
bool ReadPlainDecimal(const char* s, std::size_t n, double* value);
