/*
 * Finds system colours in Qt's application palette through a table of roles, and converts bitmaps
 * into Qt images. PaletteSystemColour reports when the table has no entry, and SystemQColor then
 * falls back on the classic scheme. Both work on numbers with red in the lowest byte, the reverse
 * of Qt's own order.
 */
#include "platform/ui/qt/system_palette.h"

#include <QApplication>
#include <QPalette>

#include "platform/ui/system_colours.h"
#include "platform/ui/win_constants.h"

namespace ui::qt {
namespace {

struct Role {
  int index;
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};

// Grey text and window text share the role Text and differ only in the group, which is why each
// entry names both.
constexpr Role kRoles[] = {
    {COLOR_WINDOW, QPalette::Active, QPalette::Base},
    {COLOR_WINDOWTEXT, QPalette::Active, QPalette::Text},
    {COLOR_HIGHLIGHT, QPalette::Active, QPalette::Highlight},
    {COLOR_HIGHLIGHTTEXT, QPalette::Active, QPalette::HighlightedText},
    {COLOR_BTNFACE, QPalette::Active, QPalette::Button},
    {COLOR_BTNSHADOW, QPalette::Active, QPalette::Dark},
    {COLOR_GRAYTEXT, QPalette::Disabled, QPalette::Text},
    {COLOR_BTNTEXT, QPalette::Active, QPalette::ButtonText},
    {COLOR_BTNHIGHLIGHT, QPalette::Active, QPalette::Light},
    {COLOR_3DDKSHADOW, QPalette::Active, QPalette::Shadow},
    {COLOR_3DLIGHT, QPalette::Active, QPalette::Midlight},
};

}  // namespace

bool PaletteSystemColour(int index, uint32_t* colour) {
  for (const Role& r : kRoles) {
    if (r.index != index) continue;
    // The palette is read anew on each call, so a changed one takes effect. Red 255, green 128 and
    // blue 0 are packed as 0x000080FF.
    QColor c = QApplication::palette().color(r.group, r.role);
    *colour = static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
              (static_cast<uint32_t>(c.blue()) << 16);
    return true;
  }
  return false;
}

QColor SystemQColor(int index) {
  uint32_t colour = 0;
  return ToQColor(PaletteSystemColour(index, &colour) ? colour : ClassicSysColor(index));
}

QImage ToQImage(const resources::Bitmap& picture) {
  // CanvasWidget::PaintPicture tests for this null image and draws nothing.
  if (picture.width <= 0 || picture.height <= 0) return QImage();
  QImage image(picture.width, picture.height, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < picture.height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < picture.width; ++x) {
      uint32_t c = picture.At(x, y);
      // Transparent pixels become zero throughout, as the premultiplied format allows no colour
      // above its alpha. The others get alpha 255 from qRgb and need no scaling.
      if (c == resources::kTransparentPixel) {
        row[x] = qRgba(0, 0, 0, 0);
        continue;
      }
      row[x] = qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
    }
  }
  return image;
}

}  // namespace ui::qt
