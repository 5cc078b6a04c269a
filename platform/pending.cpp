/*
 * Prints the given name to stderr, then aborts the process.
 */
#include "platform/pending.h"

#include <cstdio>
#include <cstdlib>

void TesPending(const char* name) {
  std::fprintf(stderr, "tesout: %s is not built yet\n", name);
  std::abort();
}
