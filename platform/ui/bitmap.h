// Loaded bitmaps: a bitmap resource of a module (platform/ui/resources/bitmap_resource.h)
// taken into the window system as a handle, as it is or with some of its
// colours replaced by the system's (a picture drawn in fixed greys that
// should look like the buttons around it). Draw one with StretchBitmap
// (platform/ui/drawing.h); DeleteObject releases it.
#pragma once

#include <string>

#include "platform/ui/ui_types.h"
#include "platform/ui/resources/bitmap_resource.h"

namespace ui {

// Loads bitmap name ("TOOL10", "#342" or MAKEINTRESOURCE(342)) of module
// instance. Null when the module has no such bitmap.
HBITMAP LoadBitmap(HINSTANCE instance, const char* name);

// Loads bitmap id of module instance with every pixel of a colour maps[i].from
// replaced by maps[i].to (the first map that matches wins; other colours
// stay). flags are taken and ignored. Null when there is no such bitmap.
HBITMAP CreateMappedBitmap(HINSTANCE instance, intptr_t id, unsigned flags, const COLORMAP* maps, int map_count);

// The picture with the colours of maps replaced, as CreateMappedBitmap does.
resources::Bitmap MapColours(const resources::Bitmap& picture, const COLORMAP* maps, int map_count);

// Releases a loaded bitmap; false when it is none (or already released).
bool DeleteObject(HBITMAP bitmap);

// The pixels of a loaded bitmap, or null. Valid until it is released.
const resources::Bitmap* BitmapPixels(HBITMAP bitmap);

// The resource name a loaded bitmap came from ("#342"), "" for none.
std::string BitmapName(HBITMAP bitmap);

}  // namespace ui
