// Counts heap allocations of the whole process: malloc, calloc and realloc
// are replaced in the benchmark program (operator new goes through malloc),
// each counted and then served by the C library's own allocator.
#pragma once

#include <cstdint>

// Allocations since the program started (always 0 in sanitizer builds,
// which keep the sanitizer's allocator).
uint64_t AllocationCount();
