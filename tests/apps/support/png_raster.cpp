/*
 * Decodes a PNG with libpng's simplified interface into grey and alpha, then thresholds both into
 * a one-bit raster. The caller's raster is replaced only after decoding has succeeded.
 */
#include "support/png_raster.h"

#include <png.h>

#include <vector>

bool ReadPngRaster(const std::string& path, int min_alpha, int max_grey, Raster* raster, std::string* error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    *error = path + ": " + image.message;
    return false;
  }
  // libpng converts any input to this layout: two bytes a pixel, grey first, then alpha, which the
  // index below relies on.
  image.format = PNG_FORMAT_GA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    *error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  *raster = Raster(static_cast<int>(image.width), static_cast<int>(image.height));
  for (int y = 0; y < static_cast<int>(image.height); ++y) {
    for (int x = 0; x < static_cast<int>(image.width); ++x) {
      const png_byte* p = &pixels[2 * (static_cast<std::size_t>(y) * image.width + x)];
      // Both limits are strict: with min_alpha 0 a fully transparent pixel stays unset whatever
      // its grey.
      if (p[1] > min_alpha && p[0] < max_grey) raster->Set(x, y);
    }
  }
  return true;
}
