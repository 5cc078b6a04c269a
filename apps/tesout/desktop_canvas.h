// The desktop window's canvas: the device's page or bed to scale, rulers
// in the user's units, the origin, the job's start point, the tiles
// outlined and numbered, and the job's preview (pipeline/job_preview.h) in
// its layers' colours, travel dashed on demand. Drawn through the window
// system's drawing calls, y up. Keys and the mouse: + and - (and the wheel)
// zoom, the arrows pan, F fits; dragging the job moves its offset.
#pragma once

#include <cmath>
#include <functional>

#include "pipeline/job_preview.h"
#include "platform/ui/ui_types.h"

namespace desktop {

struct CanvasState {
  const JobPreview* preview = nullptr;  // null: only the page
  // Counts the changes of the preview: the canvas draws again only when
  // it, the view or the window's size changed since it last drew (a
  // window keeps what was drawn into it).
  unsigned long revision = 0;
  bool show_travel = false;
  bool millimetres = true;  // rulers in cm ticks (else inches)
  double zoom = 1;          // times the fit
  double pan_x = 0, pan_y = 0;  // cm the view's centre lies from the fit's
  // Called when a drag of the job ends: the offset change in cm.
  std::function<void(double dx_cm, double dy_cm)> on_drag;
};

// Pixels the rulers take along the top and the left.
inline constexpr int kRulerSize = 22;

// The canvas window inside parent; its state lives as long as the window.
HWND CreateCanvas(HWND parent, CanvasState* state);

// Fit, zoom by factor about the centre, pan by a share of the view.
void FitCanvas(HWND canvas);
void ZoomCanvas(HWND canvas, double factor);

// World cm to canvas pixels and back, as last painted.
struct CanvasMapping {
  double scale = 1;           // pixels per cm
  double x0 = 0, y0 = 0;      // cm at the drawing area's left and bottom edge
  int left = 0, bottom = 0;   // pixels of that corner
  int px(double x) const { return left + static_cast<int>(std::lround((x - x0) * scale)); }
  int py(double y) const { return bottom - static_cast<int>(std::lround((y - y0) * scale)); }
};
CanvasMapping MappingOf(HWND canvas);

}  // namespace desktop
