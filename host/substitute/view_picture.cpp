/*
 * Computes the fit of a drawing into a window: ExtentOf measures the polylines, GrownExtent widens
 * a fit that was outgrown, and ViewPicture sets the rulers aside and derives one scale and origin
 * for both axes. Column, Row and PixelOf then map centimetres to pixels with these.
 */
#include "host/substitute/view_picture.h"

#include <algorithm>
#include <cmath>

namespace substitute {
namespace {

constexpr int kMarginPx = 8;  // between the drawing area's edges and the fitted extent

// Widens a short range about its middle, 0 to 0.2 becoming -0.4 to 0.6, so that ViewPicture never
// divides by a zero width or height from ExtentOf.
void AtLeastOneCm(double* low, double* high) {
  if (*high - *low >= 1) return;
  double middle = (*low + *high) / 2;
  *low = middle - 0.5;
  *high = middle + 0.5;
}

}  // namespace

ViewExtent ExtentOf(const std::vector<ViewPolyline>& drawing) {
  // Starts at zero on all sides, which is what keeps the origin inside.
  ViewExtent e;
  for (const ViewPolyline& line : drawing) {
    for (const ViewPoint& p : line.points) {
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      e.left = std::min(e.left, p.x);
      e.right = std::max(e.right, p.x);
      e.bottom = std::min(e.bottom, p.y);
      e.top = std::max(e.top, p.y);
    }
  }
  AtLeastOneCm(&e.left, &e.right);
  AtLeastOneCm(&e.bottom, &e.top);
  return e;
}

ViewExtent GrownExtent(const ViewExtent& painted, const ViewExtent& grown) {
  ViewExtent e{std::min(painted.left, grown.left), std::min(painted.bottom, grown.bottom),
               std::max(painted.right, grown.right), std::max(painted.top, grown.top)};
  // Measured before a side moves, so opposite sides grow equally: painted 0 to 10 and grown 0 to
  // 12 give 0 to 15.
  double width = e.right - e.left, height = e.top - e.bottom;
  if (grown.left < painted.left) e.left -= width / 4;
  if (grown.right > painted.right) e.right += width / 4;
  if (grown.bottom < painted.bottom) e.bottom -= height / 4;
  if (grown.top > painted.top) e.top += height / 4;
  return e;
}

ViewPicture::ViewPicture(const RECT& client, const ViewRulers& rulers, const ViewExtent& extent) : extent_(extent) {
  area_ = client;
  // A ruler deeper than the client area is cut to it, leaving an empty area instead of an inverted
  // one.
  int h = std::clamp(rulers.horizontal_height, 0, static_cast<int>(client.bottom - client.top));
  int v = std::clamp(rulers.vertical_width, 0, static_cast<int>(client.right - client.left));
  if (h > 0) {
    horizontal_ = client;
    if (rulers.horizontal_top) {
      horizontal_.bottom = client.top + h;
      area_.top += h;
    } else {
      horizontal_.top = client.bottom - h;
      area_.bottom -= h;
    }
  }
  if (v > 0) {
    vertical_ = client;
    if (rulers.vertical_left) {
      vertical_.right = client.left + v;
      area_.left += v;
    } else {
      vertical_.left = client.right - v;
      area_.right -= v;
    }
  }
  double width = std::max(1, static_cast<int>(area_.right - area_.left) - 2 * kMarginPx);
  double height = std::max(1, static_cast<int>(area_.bottom - area_.top) - 2 * kMarginPx);
  double ew = extent.right - extent.left, eh = extent.top - extent.bottom;
  // The tighter direction decides. A 900 by 600 area and a 10 by 10 cm extent give min(88.4, 58.4)
  // = 58.4 pixels per cm, with the origin at column 158, row 592.
  scale_ = std::min(width / ew, height / eh);
  // Centred in the area.
  origin_x_ = area_.left + kMarginPx + (width - ew * scale_) / 2;
  origin_y_ = area_.bottom - kMarginPx - (height - eh * scale_) / 2;
}

int ViewPicture::Column(double x) const {
  // Clamped before rounding, since a far-off point could exceed what the integer types hold.
  return static_cast<int>(std::lround(std::clamp(origin_x_ + (x - extent_.left) * scale_, -1e6, 1e6)));
}

int ViewPicture::Row(double y) const {
  return static_cast<int>(std::lround(std::clamp(origin_y_ - (y - extent_.bottom) * scale_, -1e6, 1e6)));
}

POINT ViewPicture::PixelOf(const ViewPoint& p) const { return POINT{Column(p.x), Row(p.y)}; }

}  // namespace substitute
