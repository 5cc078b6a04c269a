// The routing dialogs' icons: DIR0 and DIR1, the cutting direction around
// a contour (clockwise, counter-clockwise), and FILL1 .. FILL6, the tool
// paths of the fill styles (S-sweep, line sweep, spiral, reverse spiral,
// island, reverse island). 32 x 32 pixels on the window colour.
#include "platform/ui/drawing.h"
#include "resources/bitmap_drawing.h"

namespace resources {
namespace {

constexpr int kSize = 32;
constexpr uint32_t kWindow = ui::RGB(255, 255, 255);
constexpr uint32_t kPath = ui::RGB(0, 0, 128);
constexpr uint32_t kPart = ui::RGB(128, 128, 128);
constexpr uint32_t kStart = ui::RGB(192, 0, 0);

void HLine(Bitmap& b, int x0, int x1, int y) { FillBox(b, x0, y, x1 + 1, y + 1, kPath); }
void VLine(Bitmap& b, int x, int y0, int y1) { FillBox(b, x, y0, x + 1, y1 + 1, kPath); }
void Frame(Bitmap& b, int x0, int y0, int x1, int y1) {
  HLine(b, x0, x1, y0);
  HLine(b, x0, x1, y1);
  VLine(b, x0, y0, y1);
  VLine(b, x1, y0, y1);
}
// Where a tool path starts: a small red square.
void Start(Bitmap& b, int x, int y) { FillBox(b, x - 1, y - 1, x + 2, y + 2, kStart); }

// A contour around the part with arrowheads along its top and bottom
// edges, pointing the way the tool goes.
Bitmap Direction(bool clockwise) {
  Bitmap b(kSize, kSize, kWindow);
  FillBox(b, 10, 10, 22, 22, kPart);
  Frame(b, 5, 5, 26, 26);
  double top = clockwise ? 1 : -1;  // x direction along the top edge
  FillTriangle(b, {16 + 4 * top, 5}, {16 - 3 * top, 1}, {16 - 3 * top, 9}, kPath);
  FillTriangle(b, {16 - 4 * top, 26}, {16 + 3 * top, 22}, {16 + 3 * top, 30}, kPath);
  return b;
}

Bitmap Dir0() { return Direction(true); }
Bitmap Dir1() { return Direction(false); }

// Parallel passes across the area, joined at alternate ends when sweeping.
Bitmap Sweep(bool joined) {
  Bitmap b(kSize, kSize, kWindow);
  for (int row = 0, y = 4; y <= 27; ++row, y += 4) {
    HLine(b, 4, 27, y);
    if (joined && y + 4 <= 27) VLine(b, row % 2 == 0 ? 27 : 4, y, y + 4);
  }
  Start(b, 4, 4);
  return b;
}

// Nested squares from the outside in; the start marks where the spiral begins.
Bitmap Spiral(bool from_outside, bool island) {
  Bitmap b(kSize, kSize, kWindow);
  int innermost = island ? 10 : 14;
  for (int inset = 3; inset <= innermost; inset += 4) Frame(b, inset, inset, kSize - 1 - inset, kSize - 1 - inset);
  if (island) FillBox(b, 14, 14, 18, 18, kPart);
  if (from_outside) {
    Start(b, 3, 3);
  } else {
    Start(b, innermost, innermost);
  }
  return b;
}

Bitmap Fill1() { return Sweep(true); }
Bitmap Fill2() { return Sweep(false); }
Bitmap Fill3() { return Spiral(false, false); }
Bitmap Fill4() { return Spiral(true, false); }
Bitmap Fill5() { return Spiral(false, true); }
Bitmap Fill6() { return Spiral(true, true); }

const BitmapRegistrar kDir0("DIR0", Dir0);
const BitmapRegistrar kDir1("DIR1", Dir1);
const BitmapRegistrar kFill1("FILL1", Fill1);
const BitmapRegistrar kFill2("FILL2", Fill2);
const BitmapRegistrar kFill3("FILL3", Fill3);
const BitmapRegistrar kFill4("FILL4", Fill4);
const BitmapRegistrar kFill5("FILL5", Fill5);
const BitmapRegistrar kFill6("FILL6", Fill6);

}  // namespace
}  // namespace resources
