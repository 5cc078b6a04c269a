// The Tiling dialog's icons beside its four fields: two tiles overlapping
// one above the other (182) or side by side (180), and two tiles spaced
// apart one above the other (179) or side by side (181). 24 x 24 pixels
// on a transparent background.
#include "platform/ui/drawing.h"
#include "resources/bitmap_drawing.h"

namespace resources {
namespace {

constexpr int kSize = 24;
constexpr uint32_t kTile = ui::RGB(255, 255, 255);
constexpr uint32_t kEdge = ui::RGB(0, 0, 0);
constexpr uint32_t kShared = ui::RGB(0, 0, 128);  // where the tiles overlap
constexpr uint32_t kGap = ui::RGB(192, 0, 0);     // the space between them

void Tile(Bitmap& b, int x0, int y0, int x1, int y1) {
  FillBox(b, x0, y0, x1, y1, kEdge);
  FillBox(b, x0 + 1, y0 + 1, x1 - 1, y1 - 1, kTile);
}

// Two tiles along one axis: overlapping by 4 pixels, or 4 pixels apart.
Bitmap TwoTiles(bool vertical, bool overlap) {
  Bitmap b(kSize, kSize, kTransparentPixel);
  int first_end = overlap ? 14 : 10, second_start = overlap ? 10 : 14;
  auto box = [&](int a0, int a1, uint32_t colour, bool tile) {
    int x0 = vertical ? 3 : a0, x1 = vertical ? 21 : a1, y0 = vertical ? a0 : 3, y1 = vertical ? a1 : 21;
    if (tile) {
      Tile(b, x0, y0, x1, y1);
    } else {
      FillBox(b, x0 + (vertical ? 1 : 0), y0 + (vertical ? 0 : 1), x1 - (vertical ? 1 : 0), y1 - (vertical ? 0 : 1), colour);
    }
  };
  box(1, first_end, 0, true);
  box(second_start, 23, 0, true);
  if (overlap) {
    box(second_start, first_end, kShared, false);
  } else {
    box(first_end, second_start, kGap, false);
  }
  return b;
}

Bitmap VerticalOverlap() { return TwoTiles(true, true); }
Bitmap HorizontalOverlap() { return TwoTiles(false, true); }
Bitmap VerticalSpacing() { return TwoTiles(true, false); }
Bitmap HorizontalSpacing() { return TwoTiles(false, false); }

const BitmapRegistrar k182(182, VerticalOverlap);
const BitmapRegistrar k180(180, HorizontalOverlap);
const BitmapRegistrar k179(179, VerticalSpacing);
const BitmapRegistrar k181(181, HorizontalSpacing);

}  // namespace
}  // namespace resources
