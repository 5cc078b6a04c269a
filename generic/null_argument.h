// One rule for every export that takes a pointer: given null where it needs
// a record, a value or a buffer, it does nothing and returns its failure
// result, after one debug line naming the export. (Where the interface
// gives null a meaning, such as DEV_ChangeTool's records, it keeps it.)
#pragma once

#include <initializer_list>

// True when any of `pointers` is null; then writes the debug line
// "<function>: null pointer argument".
bool NullArgument(const char* function, std::initializer_list<const void*> pointers);
