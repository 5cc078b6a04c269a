// The system colours (COLOR_*) as Qt's application palette shows them, and
// bitmaps of the window system as Qt images.
#pragma once

#include <QColor>
#include <QImage>
#include <cstdint>

#include "platform/ui/resources/bitmap_resource.h"

namespace ui::qt {

// The palette's colour for system element index; false for one it has none for.
bool PaletteSystemColour(int index, uint32_t* colour);

// The same as a QColor (the classic scheme's where the palette has none).
QColor SystemQColor(int index);

// A 0x00BBGGRR colour as Qt's.
inline QColor ToQColor(uint32_t colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

// The picture's pixels as an opaque image (null for an empty picture).
QImage ToQImage(const resources::Bitmap& picture);

}  // namespace ui::qt
