// Bitmap 197, the Output Control window's toolbar: nine 24 x 24 images side
// by side on RGB(0, 128, 128), the colour that stands for the button face.
#include "platform/ui/drawing.h"
#include "resources/bitmap_drawing.h"
#include "resources/nc_dialogs.h"

namespace resources {
namespace {

constexpr int kSize = kNcToolbarImageSize;
constexpr uint32_t kBlack = ui::RGB(0, 0, 0);
constexpr uint32_t kNavy = ui::RGB(0, 0, 128);
constexpr uint32_t kGreen = ui::RGB(0, 128, 0);
constexpr uint32_t kRed = ui::RGB(192, 0, 0);
constexpr uint32_t kSilver = ui::RGB(192, 192, 192);
constexpr uint32_t kWhite = ui::RGB(255, 255, 255);

// One image: drawing at x offsets from the image's left edge.
class Image {
 public:
  // Copies of an Image refer to the same strip, so the drawing functions can take it by value. The
  // index becomes a left edge: with 24-pixel images, image 3 starts at x 72.
  Image(Bitmap& strip, int index) : strip_(strip), left_(index * kSize) {}
  // x1 and y1 lie just outside the box: Box(4, 10, 20, 14) covers columns 4 to 19 and rows 10 to
  // 13. The offsets are not checked against kSize here, so a larger x would land in the
  // neighbouring image.
  void Box(int x0, int y0, int x1, int y1, uint32_t colour) { FillBox(strip_, left_ + x0, y0, left_ + x1, y1, colour); }
  void Triangle(BitmapPoint p, BitmapPoint q, BitmapPoint r, uint32_t colour) {
    FillTriangle(strip_, {left_ + p.x, p.y}, {left_ + q.x, q.y}, {left_ + r.x, r.y}, colour);
  }

 private:
  Bitmap& strip_;
  int left_;
};

void GoToBeginning(Image i) {
  i.Box(4, 6, 6, 18, kBlack);
  i.Triangle({13, 6}, {13, 18}, {7, 12}, kBlack);
  i.Triangle({20, 6}, {20, 18}, {14, 12}, kBlack);
}

void Play(Image i) { i.Triangle({8, 5}, {8, 19}, {17, 12}, kBlack); }

void FastForward(Image i) {
  i.Triangle({4, 6}, {4, 18}, {11, 12}, kBlack);
  i.Triangle({12, 6}, {12, 18}, {19, 12}, kBlack);
}

void Pause(Image i) {
  i.Box(7, 6, 10, 18, kBlack);
  i.Box(14, 6, 17, 18, kBlack);
}

void Step(Image i) {
  i.Triangle({6, 6}, {6, 18}, {14, 12}, kBlack);
  i.Box(15, 6, 18, 18, kBlack);
}

// The head's base lies on y 12, where the shaft starts, so the two join without a gap.
void UpArrow(Image i) {
  i.Triangle({12, 3}, {3, 12}, {21, 12}, kNavy);
  i.Box(9, 12, 15, 21, kNavy);
}

void Plus(Image i) {
  i.Box(10, 4, 14, 20, kGreen);
  i.Box(4, 10, 20, 14, kGreen);
}

void Minus(Image i) { i.Box(4, 10, 20, 14, kRed); }

void Disk(Image i) {
  // Later boxes paint over earlier ones, so the body comes first and the window has to follow the
  // shutter.
  i.Box(4, 4, 20, 20, kNavy);
  i.Box(8, 4, 16, 10, kSilver);   // the shutter
  i.Box(13, 5, 15, 9, kNavy);     // its window
  i.Box(6, 13, 18, 20, kWhite);   // the label
  i.Box(8, 15, 16, 16, kBlack);
  i.Box(8, 17, 14, 18, kBlack);
}

Bitmap DrawToolbarStrip() {
  Bitmap strip(kSize * kNcToolbarImageCount, kSize, kNcToolbarFaceColour);
  // A function's place in this table is its image's place in the strip. An entry left out would
  // leave a null pointer for the loop to call.
  void (*images[kNcToolbarImageCount])(Image) = {GoToBeginning, Play, FastForward, Pause, Step,
                                                 UpArrow,       Plus, Minus,       Disk};
  for (int i = 0; i < kNcToolbarImageCount; ++i) images[i](Image(strip, i));
  return strip;
}

const BitmapRegistrar kStripRegistrar(kNcToolbarBitmap, DrawToolbarStrip);

}  // namespace
}  // namespace resources
