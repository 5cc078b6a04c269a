// What C printf makes of a format and typed values, for comparing the
// checked formatter with it. Only for formats IsFormatValid accepts.
#pragma once

#include <cstddef>
#include <string>

#include "base/safe_format.h"

// The whole expansion by the C library, one conversion at a time with the
// argument types C expects for it.
std::string ReferenceFormat(const char* format, const FormatArg* args, std::size_t nargs);
