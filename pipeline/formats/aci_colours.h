// The DXF colour index (ACI 1-255) as RGB, from the standard 256-entry
// table CAD programs share.
#pragma once

#include <cstdint>

// 0xRRGGBB of colour index aci; -1 for 0 (by block), 256 (by layer) and
// numbers outside 1-255. A negative index (a layer switched off) gives its
// colour. Index 7 (white or black after the background) gives black, as
// drawn on light media.
int32_t AciColour(int aci);
