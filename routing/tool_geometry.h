// How a router bit cuts: its width at a depth below its tip, the passes a
// depth takes and the default depth of one pass. Lengths in centimetres.
#pragma once

#include "tesout/tes_api.h"
#include "tesout/tool_data.h"

// Most passes GetNumPasses counts; a deeper cut is cut short of its depth.
inline constexpr int kMaxPasses = 100000;

// The width the bit cuts at depth below its tip: D1 at or beyond the
// cutting height H1, a straight flank from D2 at the tip for the angle
// types, the tip cone then the flank for the double conical, D1 for the
// rest. A negative depth counts as 0; a null tool gives 0.
TES_EXPORT float TES_API GetDiameterFromDepth(float depth, const ToolDef* tool);

// The number of passes that cut the tool's Depth at its DepthPerPass (the
// last one cutting what is left). Writes to out (when not null) for pass 0
// the depth of the last pass, for 0 < pass < result the depth reached after
// that many full passes, for later passes the whole Depth. A Depth of 0 or
// below, or a depth per pass not above 0.001, is one pass of the whole
// Depth. More than kMaxPasses passes are capped, with a notice. A null tool
// gives 0.
TES_EXPORT int TES_API GetNumPasses(const ToolDef* tool, int pass, float* out);

// The default depth of one pass: H1 - H2 for the double conical and round
// bits, H1 / 2 for an angle type (but the engraver) whose tip is narrower
// than half its diameter, else H1. A null tool gives 0.
float GetDefaultPassDepth(const ToolDef* tool);
