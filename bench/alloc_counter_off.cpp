// Sanitizer builds keep the sanitizer's own allocator: nothing is counted.
#include "bench/alloc_counter.h"

uint64_t AllocationCount() { return 0; }
