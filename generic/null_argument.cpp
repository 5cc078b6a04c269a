#include "generic/null_argument.h"

#include "host/messages.h"

bool NullArgument(const char* function, std::initializer_list<const void*> pointers) {
  for (const void* p : pointers) {
    if (p != nullptr) continue;
    ReportMessage(kMessageDebug, "%s: null pointer argument", function != nullptr ? function : "export");
    return true;
  }
  return false;
}
