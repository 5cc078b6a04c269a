// The host's view on screen: the polylines the view records (view_drawing.h)
// painted into the view window through the window system's drawing calls,
// fitted to the drawing area (the extent of the drawing and the origin, y
// up) between the rulers the host reports, each line in its style's colour
// (0x00BBGGRR) on white. The rulers carry a tick each centimetre, or each
// inch when the host shows inches, thinned out where they would crowd.
//
// Painting is coalesced: a new polyline or a clear only invalidates the
// view, and the window system's pump sends WM_PAINT once its queue is empty
// (UpdateWindow paints at once). A paint adds the polylines drawn since the
// last one, or repaints all of them when the drawing was cleared, the view
// changed size or rulers, or a polyline reaches beyond the fitted extent.
// At most kMostViewLines lines make one picture; consecutive points that
// fall on one pixel make none. Headless, the view's paint log holds the
// current picture's operations.
#pragma once

#include <cstddef>

#include "host/substitute/view_picture.h"
#include "platform/ui/ui_types.h"

namespace substitute {

constexpr std::size_t kMostViewLines = 200000;

// The procedure of the host's view window (WM_PAINT paints as above).
LRESULT ViewProcedure(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

// The drawing gained polylines / was cleared: the view is invalidated.
void ViewDrawingGrew();
void ViewDrawingCleared();

// The picture last painted (its area, rulers and fit), for the program and
// tests; a default picture before the first paint.
const ViewPicture& PaintedViewPicture();

}  // namespace substitute
