// Default handlers that are not built yet. Each answers with the failure
// result its slot defines and writes a debug line, so a host that reaches
// one sees a failed call, never a stopped process. The handler's real
// definition replaces its function here.
#include "frontend/default_handlers.h"
#include "frontend/messages.h"

namespace {

void ReportNotBuilt(const char* name) { ReportMessage(kMessageDebug, "%s is not built yet", name); }

}  // namespace

// No values parsed: the interrogation failed.
extern "C" int TES_API DEV_DefInterrogate(int32_t, int32_t, void*) {
  ReportNotBuilt("DEV_DefInterrogate");
  return 0;
}
