// The escape syntax of stored texts (device ini templates, dialog texts):
// "\t", "\n", "\r", "\\" and three-character decimal codes ("\027" is ESC).
#pragma once

#include "tesout/tes_api.h"

// Decodes the escapes of a writable zero-terminated text in place; the text
// only gets shorter. "unknown" becomes empty. A backslash followed by any
// other character takes the next three characters (fewer at the end of the
// text) as a decimal number in the manner of atoi and stands for the
// character with its low 8 bits; a code of 0 ends the text there. Null is
// ignored.
TES_EXPORT void TES_API Backslash(char* text);
