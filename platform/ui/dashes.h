// Dashed lines through the window system's drawing calls: pen-up travel in
// previews and views, tile outlines.
#pragma once

#include <cstdint>

#include "platform/ui/ui_types.h"

namespace ui {

// A line from `from` to `to` of dashes `dash` pixels long with gaps as long
// (one dash for a line shorter than that). False on a null or stale dc.
bool DrawDashedLine(HDC dc, POINT from, POINT to, uint32_t color, int dash = 4);

}  // namespace ui
