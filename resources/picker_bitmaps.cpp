// Bitmaps 342..359: the position picker's pictures, drawn on the picker's
// face grey with a raised frame in its highlight and shadow greys.
#include "resources/picker_bitmaps.h"

#include <cmath>

#include "platform/ui/drawing.h"
#include "resources/bitmap_drawing.h"

namespace resources {
namespace {

constexpr int kSize = kPickerPictureSize;
constexpr uint32_t kBlack = ui::RGB(0, 0, 0);
constexpr uint32_t kWhite = ui::RGB(255, 255, 255);
constexpr uint32_t kMaterial = ui::RGB(0, 0, 128);

// Draws the shape of keypad position p in colour: a square in the centre,
// else an arrow from the centre towards p's place in the 3 x 3 grid.
void DrawDirection(Bitmap& b, int p, uint32_t colour) {
  int dx = (p - 1) % 3 - 1;   // -1 left .. 1 right
  int dy = 1 - (p - 1) / 3;   // -1 top .. 1 bottom (keypad rows count up)
  if (dx == 0 && dy == 0) return FillBox(b, 5, 5, 11, 11, colour);
  double length = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  double c = dx / length, s = dy / length;
  // The arrow pointing right, centred on the picture, then turned.
  auto at = [&](double u, double v) { return BitmapPoint{8 + u * c - v * s, 8 + u * s + v * c}; };
  FillTriangle(b, at(-5, -1.5), at(1, -1.5), at(1, 1.5), colour);
  FillTriangle(b, at(-5, -1.5), at(1, 1.5), at(-5, 1.5), colour);
  FillTriangle(b, at(0.5, -4.5), at(0.5, 4.5), at(6, 0), colour);
}

Bitmap Frame() {
  Bitmap b(kSize, kSize, kPickerFace);
  Bevel(b, kPickerHighlight, kPickerShadow);
  return b;
}

// Plain: the arrow on the face. Highlighted: the position's cell as
// material, the arrow on it.
Bitmap DrawPicture(unsigned id) {
  Bitmap b = Frame();
  if (id < kPickerHighlightedFirst) {
    DrawDirection(b, static_cast<int>(id - kPickerPlainFirst) + 1, kBlack);
  } else {
    FillBox(b, 2, 2, kSize - 2, kSize - 2, kMaterial);
    DrawDirection(b, kPickerHighlightedOrder[id - kPickerHighlightedFirst], kWhite);
  }
  return b;
}

template <unsigned Id>
Bitmap Draw() {
  return DrawPicture(Id);
}

const BitmapRegistrar kRegistrars[] = {
    {342, Draw<342>}, {343, Draw<343>}, {344, Draw<344>}, {345, Draw<345>}, {346, Draw<346>}, {347, Draw<347>},
    {348, Draw<348>}, {349, Draw<349>}, {350, Draw<350>}, {351, Draw<351>}, {352, Draw<352>}, {353, Draw<353>},
    {354, Draw<354>}, {355, Draw<355>}, {356, Draw<356>}, {357, Draw<357>}, {358, Draw<358>}, {359, Draw<359>},
};

}  // namespace
}  // namespace resources
