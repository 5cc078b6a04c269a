// Functions of other subsystems that the generic driver calls and that are
// not built yet; weak placeholders in pending_generic.cpp stand in for them.
#pragma once

#include <cstdint>

#include "platform/tes_api.h"

// provided by transport (abort flag): stores the abort flag and returns it.
TES_EXPORT int32_t TES_API SetAbort(int32_t value);
