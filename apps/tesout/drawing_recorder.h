// The host's drawing services as the tesout program provides them: there is
// no view to draw in, so every polyline the library draws is recorded (up to
// a limit) for whoever wants to look at it, such as the NC output manager's
// preview and the tests.
#pragma once

#include <cstddef>
#include <vector>

#include "host/host_services.h"

struct RecordedPoint {
  double x, y;
};

// Fills the drawing entries of the table (flatten_line, flatten_polyarc,
// show_linepath, line style and thickness, rulers).
void InstallDrawingServices(TesHostServices* table);

// Polylines drawn since the last clear, each as its points.
const std::vector<std::vector<RecordedPoint>>& RecordedPolylines();
void ClearRecordedDrawing();
