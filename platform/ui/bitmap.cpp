// The window system's loaded bitmaps, by handle.
#include "platform/ui/bitmap.h"

#include <map>

#include "platform/ui/resources/module_instance.h"

namespace ui {
namespace {

struct Loaded {
  std::string name;
  resources::Bitmap pixels;
};

std::map<HBITMAP, Loaded>& Bitmaps() {
  static std::map<HBITMAP, Loaded> bitmaps;
  return bitmaps;
}


// Handles are a running count and not addresses. The first is 1, so none equals null, and a
// released number is not handed out again, so a stale handle finds nothing.
HBITMAP Keep(std::string name, resources::Bitmap pixels) {
  static uintptr_t last = 0;
  HBITMAP handle = reinterpret_cast<HBITMAP>(++last);
  Bitmaps()[handle] = Loaded{std::move(name), std::move(pixels)};
  return handle;
}

}  // namespace

HBITMAP LoadBitmap(HINSTANCE instance, const char* name) {
  const resources::Bitmap* found = resources::FindBitmap(instance, name);
  // Keep receives a copy of the pixels, so releasing the handle leaves the module's own bitmap
  // alone.
  return found != nullptr ? Keep(resources::ResourceKey(name), *found) : nullptr;
}

resources::Bitmap MapColours(const resources::Bitmap& picture, const COLORMAP* maps, int map_count) {
  resources::Bitmap mapped = picture;
  if (maps == nullptr) return mapped;
  for (uint32_t& pixel : mapped.pixels) {
    for (int i = 0; i < map_count; ++i) {
      // Only the low 24 bits are compared. A replaced pixel gets a zero top byte, while an
      // unmatched one keeps its own.
      if ((pixel & 0xFFFFFF) == (maps[i].from & 0xFFFFFF)) {
        pixel = maps[i].to & 0xFFFFFF;
        // Stopping here keeps a new colour from being mapped again: with maps A to B and B to C, a
        // pixel A ends as B.
        break;
      }
    }
  }
  return mapped;
}

HBITMAP CreateMappedBitmap(HINSTANCE instance, intptr_t id, unsigned flags, const COLORMAP* maps, int map_count) {
  // A resource id has 16 bits, and 0 would turn into a null name.
  if (id <= 0 || id > 0xFFFF) return nullptr;
  const char* name = MAKEINTRESOURCE(static_cast<unsigned>(id));
  const resources::Bitmap* found = resources::FindBitmap(instance, name);
  return found != nullptr ? Keep(resources::ResourceKey(name), MapColours(*found, maps, map_count)) : nullptr;
}

bool DeleteObject(HBITMAP bitmap) { return Bitmaps().erase(bitmap) != 0; }

const resources::Bitmap* BitmapPixels(HBITMAP bitmap) {
  auto it = Bitmaps().find(bitmap);
  // Map entries do not move, so this pointer survives the loading and releasing of other bitmaps.
  return it != Bitmaps().end() ? &it->second.pixels : nullptr;
}

std::string BitmapName(HBITMAP bitmap) {
  auto it = Bitmaps().find(bitmap);
  return it != Bitmaps().end() ? it->second.name : "";
}

}  // namespace ui
