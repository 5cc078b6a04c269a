// Tools in the host's documents: a tool is written as a sequence of text
// items through the host's item writer and read back through its item
// reader (the library's buffer for one item is 200 bytes). Items are
// " %ld %d %d" of Id, Type, Turret, then " %1.7g" of D1, H1, D2, H2; a
// ToolDef adds DepthPerPass, Aux1, Aux2, Aux3 and then Depth.
#pragma once

#include "tesout/tes_api.h"
#include "tesout/tool_data.h"
#include "tesout/tools.h"

// The size of the buffer the readers are given.
inline constexpr int kToolItemBytes = 200;

