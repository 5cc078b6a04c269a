// Drawing the library's own bitmap resources in code: filled boxes,
// triangles and bevels on a resources::Bitmap.
#pragma once

#include <cstdint>

#include "platform/ui/resources/bitmap_resource.h"

namespace resources {

struct BitmapPoint {
  double x, y;  // pixels from the picture's top left corner
};

// Fills the pixels x0 <= x < x1, y0 <= y < y1 (clipped to the picture).
void FillBox(Bitmap& b, int x0, int y0, int x1, int y1, uint32_t colour);

// Fills the pixels whose centres lie inside the triangle a, b, c (either
// winding; edges included).
void FillTriangle(Bitmap& b, BitmapPoint p, BitmapPoint q, BitmapPoint r, uint32_t colour);

// A raised frame one pixel wide around the whole picture: light along the
// top and left edges, dark along the bottom and right ones.
void Bevel(Bitmap& b, uint32_t light, uint32_t dark);

}  // namespace resources
