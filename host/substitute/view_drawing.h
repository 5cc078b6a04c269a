// The substitute host's view: what the library draws into it (each
// polyline with the line style, width and thin flag it was drawn with, so
// tests and programs can read the drawing back) and its rulers, whose
// sizes and sides come from the application ini:
//   [View] "Ruler Height" (horizontal ruler, pixels, default 0),
//   "Ruler Width" (vertical ruler, default 0), "Vertical Ruler Left" and
//   "Horizontal Ruler Top" (0 or 1, default 0).
#pragma once

#include <cstddef>
#include <vector>

#include "tesout/host_services.h"

namespace substitute {

struct ViewPoint {
  double x, y;  // cm
};

struct ViewPolyline {
  std::vector<ViewPoint> points;
  int style;      // the line style (a colour for the NC output manager)
  int thickness;  // the line thickness
  int thin;       // the host's thickline_off flag when it was drawn
};

// Polylines drawn since the host opened or the drawing was cleared; the
// view window shows them (view_screen.h).
const std::vector<ViewPolyline>& ViewDrawing();
// Clears the drawing; the view is painted afresh.
void ClearViewDrawing();

// Fills flatten_line, flatten_polyarc, show_linepath, the style, thickness
// and thin-line entries and the ruler entries.
void FillViewDrawing(TesHostServices& table);

}  // namespace substitute
