// Placeholder for an entry point whose subsystem is not built yet: a weak
// definition that calls TesPending fails loudly (message on stderr, abort)
// instead of passing silently, and the real definition replaces it at link
// time when it lands.
#pragma once

[[noreturn]] void TesPending(const char* name);

#define TES_WEAK __attribute__((weak))
