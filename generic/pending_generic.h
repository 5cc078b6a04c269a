// Functions of other subsystems that the generic driver calls and whose
// definitions are not linked in yet; weak placeholders in
// pending_generic.cpp stand in for them until they land.
#pragma once

#include "transport/abort_flag.h"
#include "transport/output_channel.h"
