// The debug log of the formatter: stderr when TESOUT_DEBUG=1, else nothing.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "generic/safe_format.h"

void FormatDebugLine(const char* text) {
  const char* on = std::getenv("TESOUT_DEBUG");
  if (on == nullptr || std::strcmp(on, "1") != 0) return;
  std::fputs("<<< ", stderr);
  std::fputs(text != nullptr ? text : "", stderr);
  std::fputs(" >>>\r\n", stderr);
}
