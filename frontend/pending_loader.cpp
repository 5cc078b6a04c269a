// Loud placeholders for what other subsystems provide, until they land.
#include "frontend/driver_loader.h"
#include "generic/safe_format.h"
#include "platform/pending.h"

TES_WEAK void LoadCommandTemplates(GenericConfig*, const char*) { TesPending("LoadCommandTemplates"); }
TES_WEAK int SafeFormat(char*, std::size_t, const char*, const FormatArg*, std::size_t, FormatStatus*) {
  TesPending("SafeFormat");
}
TES_WEAK int SafeFormat(char*, std::size_t, const char*, std::initializer_list<FormatArg>, FormatStatus*) {
  TesPending("SafeFormat");
}
