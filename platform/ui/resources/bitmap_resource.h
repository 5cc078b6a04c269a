// Bitmap resources: pictures known by module instance and name ("TOOL10";
// numbered ones as "#342", which MAKEINTRESOURCE(342) finds too), each a
// grid of 0x00BBGGRR pixels. A module registers a bitmap with a function
// that draws it, from any .cpp file, with a static registrar:
//
//   resources::Bitmap DrawStrip();
//   const resources::BitmapRegistrar kStripRegistrar(197, DrawStrip);
//
// The picture is drawn the first time it is looked up.
#pragma once

#include <cstdint>
#include <vector>

#include "tesout/win_types.h"

namespace resources {

struct Bitmap {
  int width = 0;                 // pixels
  int height = 0;                // pixels
  std::vector<uint32_t> pixels;  // 0x00BBGGRR, row by row from the top left
  Bitmap() = default;
  Bitmap(int w, int h, uint32_t colour)
      : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), colour) {}
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  // Sets one pixel; points outside the picture are ignored.
  void Set(int x, int y, uint32_t colour) {
    if (Inside(x, y)) pixels[static_cast<std::size_t>(y) * width + x] = colour;
  }
};

// A pixel that lets what lies under the picture show (an icon's background).
inline constexpr uint32_t kTransparentPixel = 0xFF000000;

using BitmapPainter = Bitmap (*)();

// Registers bitmap name of module instance, drawn by paint when first found.
// A second bitmap of the same name in one module, a null instance, name or
// painter are refused (false).
bool RegisterBitmap(HINSTANCE instance, const char* name, BitmapPainter paint);

// Bitmap name of module instance, or null when there is none (or its
// painter drew an empty picture). name compares without regard to case; a
// MAKEINTRESOURCE(n) name finds "#n". The bitmap lives as long as the program.
const Bitmap* FindBitmap(HINSTANCE instance, const char* name);

// Static registrar: registers the bitmap (by name, or number id as "#id")
// under the module that holds paint.
struct BitmapRegistrar {
  BitmapRegistrar(const char* name, BitmapPainter paint);
  BitmapRegistrar(unsigned id, BitmapPainter paint);
};

}  // namespace resources
