/*
 * Paints simple shapes straight into a Bitmap's pixels. Boxes are clipped before the loops,
 * triangles by Bitmap::Set, and bevels are built from four boxes. Later shapes overwrite earlier
 * ones, so the order of calls decides what shows.
 */
#include "resources/bitmap_drawing.h"

#include <algorithm>
#include <cmath>

namespace resources {
namespace {

// Which side of the line p -> q the point s lies on (the cross product).
double Side(BitmapPoint p, BitmapPoint q, BitmapPoint s) { return (q.x - p.x) * (s.y - p.y) - (q.y - p.y) * (s.x - p.x); }

}  // namespace

void FillBox(Bitmap& b, int x0, int y0, int x1, int y1, uint32_t colour) {
  for (int y = std::max(y0, 0); y < std::min(y1, b.height); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, b.width); ++x) b.Set(x, y, colour);
  }
}

void FillTriangle(Bitmap& b, BitmapPoint p, BitmapPoint q, BitmapPoint r, uint32_t colour) {
  int left = static_cast<int>(std::floor(std::min({p.x, q.x, r.x})));
  int right = static_cast<int>(std::ceil(std::max({p.x, q.x, r.x})));
  int top = static_cast<int>(std::floor(std::min({p.y, q.y, r.y})));
  int bottom = static_cast<int>(std::ceil(std::max({p.y, q.y, r.y})));
  // Absorbs rounding error, so that a pixel centre lying exactly on an edge still counts as
  // inside.
  constexpr double kEdge = 1e-9;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      BitmapPoint c{x + 0.5, y + 0.5};
      double s1 = Side(p, q, c), s2 = Side(q, r, c), s3 = Side(r, p, c);
      // The three signs agree for an inside point, all positive or all negative depending on the
      // winding, hence the two tests.
      bool inside = (s1 >= -kEdge && s2 >= -kEdge && s3 >= -kEdge) || (s1 <= kEdge && s2 <= kEdge && s3 <= kEdge);
      if (inside) b.Set(x, y, colour);
    }
  }
}

void Bevel(Bitmap& b, uint32_t light, uint32_t dark) {
  FillBox(b, 0, 0, b.width, 1, light);
  FillBox(b, 0, 0, 1, b.height, light);
  // The dark edges are drawn last and so own the top right and bottom left corners.
  FillBox(b, 0, b.height - 1, b.width, b.height, dark);
  FillBox(b, b.width - 1, 0, b.width, b.height, dark);
}

}  // namespace resources
