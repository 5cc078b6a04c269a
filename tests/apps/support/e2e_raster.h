// One-bit pictures for comparing what an HPGL interpreter drew with what a
// design describes: a PBM reader, a line rasteriser and a tolerant compare.
#pragma once

#include <string>
#include <vector>

class Raster {
 public:
  Raster() = default;
  Raster(int width, int height) : width_(width), height_(height), bits_(static_cast<std::size_t>(width) * height) {}

  int width() const { return width_; }
  int height() const { return height_; }
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_ && bits_[Index(x, y)]; }
  void Set(int x, int y);
  long Count() const;
  // Sets the pixels of the line between two pixel positions (one pixel wide).
  void DrawLine(double x0, double y0, double x1, double y1);
  // The smallest rectangle holding every set pixel; false when none is set.
  bool Extent(int* x0, int* y0, int* x1, int* y1) const;

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
  int width_ = 0, height_ = 0;
  std::vector<char> bits_;
};

// Reads a plain (P1) or raw (P4) PBM file; false with *error.
bool ReadPbm(const std::string& path, Raster* raster, std::string* error);

// Pixels set in a with no pixel of b set within radius (in x and in y).
long UnmatchedPixels(const Raster& a, const Raster& b, int radius);

// Pen-down lines of a design (in any format) in its own coordinates (cm), arcs flattened,
// 3-D lines seen from above; false with *error at a malformed line.
struct DesignSegment {
  double x0, y0, x1, y1;
};
bool DesignSegments(const std::string& path, std::vector<DesignSegment>* segments, std::string* error);
