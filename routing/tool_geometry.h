// How a router bit cuts: its width at a depth below its tip, the passes a
// depth takes and the default depth of one pass. Lengths in centimetres.
#pragma once

#include "tesout/tes_api.h"
#include "tesout/tool_data.h"
#include "tesout/tools.h"

// Most passes GetNumPasses counts; a deeper cut is cut short of its depth.
inline constexpr int kMaxPasses = 100000;

// The default depth of one pass: H1 - H2 for the double conical and round
// bits, H1 / 2 for an angle type (but the engraver) whose tip is narrower
// than half its diameter, else H1. A null tool gives 0.
float GetDefaultPassDepth(const ToolDef* tool);
