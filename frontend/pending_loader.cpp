// Loud placeholders for what other subsystems provide, until they land.
#include "frontend/driver_loader.h"
#include "platform/pending.h"

TES_WEAK void LoadCommandTemplates(GenericConfig*, const char*) { TesPending("LoadCommandTemplates"); }
