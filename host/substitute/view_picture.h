// Where things go on the view's picture: the rulers the host reports at
// their sides, the drawing area between them, and the fit of the drawing's
// extent (cm, y up) into that area (pixels, y down). Pure geometry, so the
// screen painting and its tests agree on every pixel.
#pragma once

#include "host/substitute/view_drawing.h"
#include "platform/ui/ui_types.h"

namespace substitute {

struct ViewRulers {
  int horizontal_height = 0;   // pixels; 0: no horizontal ruler
  int vertical_width = 0;      // pixels; 0: no vertical ruler
  bool vertical_left = false;  // else on the right
  bool horizontal_top = false; // else at the bottom
  bool operator==(const ViewRulers&) const = default;
};

struct ViewExtent {
  double left = 0, bottom = 0, right = 0, top = 0;  // cm
  bool Holds(const ViewPoint& p) const { return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top; }
};

// The extent of polylines together with the origin, at least 1 cm each way.
ViewExtent ExtentOf(const std::vector<ViewPolyline>& drawing);

// The union of both extents, grown by a quarter of its size on each side
// where grown reaches beyond painted, so that a drawing growing outward is
// refitted seldom.
ViewExtent GrownExtent(const ViewExtent& painted, const ViewExtent& grown);

class ViewPicture {
 public:
  ViewPicture() = default;
  // A picture of a client area (pixels) with those rulers, fitting extent.
  ViewPicture(const RECT& client, const ViewRulers& rulers, const ViewExtent& extent);
  const RECT& Area() const { return area_; }                  // the drawing area
  const RECT& HorizontalRuler() const { return horizontal_; } // empty when none
  const RECT& VerticalRuler() const { return vertical_; }     // empty when none
  const ViewExtent& Extent() const { return extent_; }
  double PixelsPerCm() const { return scale_; }
  // The pixel of a drawing point (cm).
  POINT PixelOf(const ViewPoint& p) const;
  // The pixel column of x (cm) and row of y (cm).
  int Column(double x) const;
  int Row(double y) const;
  // The drawing's x (cm) at a pixel column, y at a pixel row.
  double XAt(int column) const { return extent_.left + (column - origin_x_) / scale_; }
  double YAt(int row) const { return extent_.bottom + (origin_y_ - row) / scale_; }

 private:
  RECT area_{}, horizontal_{}, vertical_{};
  ViewExtent extent_;
  double scale_ = 1;     // pixels per cm
  double origin_x_ = 0;  // pixel column of extent_.left
  double origin_y_ = 0;  // pixel row of extent_.bottom
};

}  // namespace substitute
