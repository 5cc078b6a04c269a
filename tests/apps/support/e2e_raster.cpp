#include "support/e2e_raster.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "pipeline/arc_geometry.h"
#include "pipeline/design_reader.h"
#include "pipeline/formats/design_input.h"

void Raster::Set(int x, int y) {
  if (x >= 0 && y >= 0 && x < width_ && y < height_) bits_[Index(x, y)] = 1;
}

long Raster::Count() const { return static_cast<long>(std::count(bits_.begin(), bits_.end(), 1)); }

void Raster::DrawLine(double x0, double y0, double x1, double y1) {
  double dx = x1 - x0, dy = y1 - y0;
  // The longer axis sets the step count, so neighbouring samples are at most one pixel apart on
  // either axis and the line has no gaps. From 0,0 to 4,2 there are 4 steps, and y rounds to 0, 1,
  // 1, 2, 2.
  int steps = static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
  // A line of no length would otherwise divide 0 by 0 below; with one step it sets its single
  // pixel.
  if (steps == 0) steps = 1;
  for (int i = 0; i <= steps; ++i) {
    double t = static_cast<double>(i) / steps;
    Set(static_cast<int>(std::lround(x0 + t * dx)), static_cast<int>(std::lround(y0 + t * dy)));
  }
}

bool Raster::Extent(int* x0, int* y0, int* x1, int* y1) const {
  bool any = false;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      if (!bits_[Index(x, y)]) continue;
      // The first set pixel seeds all four results, so they are left untouched when the picture is
      // blank.
      if (!any) {
        *x0 = *x1 = x;
        *y0 = *y1 = y;
        any = true;
      }
      *x0 = std::min(*x0, x);
      *x1 = std::max(*x1, x);
      *y0 = std::min(*y0, y);
      *y1 = std::max(*y1, y);
    }
  }
  return any;
}

namespace {

// Skips white space and # comments of a PBM header.
void SkipSpace(std::istream& in) {
  for (;;) {
    int c = in.peek();
    if (c == '#') {
      std::string comment;
      std::getline(in, comment);
    } else if (c != EOF && std::isspace(c)) {
      in.get();
    } else {
      return;
    }
  }
}

}  // namespace

bool ReadPbm(const std::string& path, Raster* raster, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int w = 0, h = 0;
  in >> magic;
  SkipSpace(in);
  in >> w;
  SkipSpace(in);
  in >> h;
  if (!in || (magic != "P1" && magic != "P4") || w <= 0 || h <= 0 || w > 20000 || h > 20000) {
    *error = path + ": not a PBM picture";
    return false;
  }
  // Exactly one character is skipped: raw picture bytes may look like white space or '#', so
  // SkipSpace would swallow pixels here.
  in.get();  // the single white-space character before the bits
  Raster r(w, h);
  if (magic == "P4") {
    // Raw rows are padded to whole bytes: a width of 10 takes 2 bytes.
    std::size_t row_bytes = (static_cast<std::size_t>(w) + 7) / 8;
    std::string row(row_bytes, '\0');
    for (int y = 0; y < h; ++y) {
      if (!in.read(row.data(), static_cast<std::streamsize>(row_bytes))) {
        *error = path + ": picture cut short";
        return false;
      }
      for (int x = 0; x < w; ++x) {
        // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
        if ((static_cast<unsigned char>(row[x / 8]) >> (7 - x % 8)) & 1) r.Set(x, y);
      }
    }
  } else {
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Plain digits may stand together or apart, so white space is optional before each one.
        SkipSpace(in);
        int c = in.get();
        if (c != '0' && c != '1') {
          *error = path + ": picture cut short";
          return false;
        }
        if (c == '1') r.Set(x, y);
      }
    }
  }
  *raster = std::move(r);
  return true;
}

// Works in one direction only: pixels of b that a lacks are not counted, so a full comparison
// needs a second call with the pictures swapped.
long UnmatchedPixels(const Raster& a, const Raster& b, int radius) {
  long unmatched = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (!a.At(x, y)) continue;
      bool near = false;
      for (int dy = -radius; dy <= radius && !near; ++dy) {
        for (int dx = -radius; dx <= radius && !near; ++dx) near = b.At(x + dx, y + dy);
      }
      if (!near) ++unmatched;
    }
  }
  return unmatched;
}

bool DesignSegments(const std::string& path, std::vector<DesignSegment>* segments, std::string* error) {
  constexpr double kTolerance = 0.001;  // cm of chord error, finer than a pixel
  std::unique_ptr<DesignStream> reader = OpenDesignStream(path, error);
  if (reader == nullptr) return false;
  double x = 0, y = 0;
  DesignCommand c;
  std::vector<Point2> points;
  while (reader->Next(&c)) {
    switch (c.op) {
      case DesignOp::Line:
      case DesignOp::Line3d:
        segments->push_back({x, y, c.x, c.y});
        break;
      case DesignOp::Arc: {
        HostArcRecord arc = MakeArcRecord(c.start_x, c.start_y, c.x, c.y, c.cx, c.cy, c.clockwise);
        FlattenArc(arc, kTolerance, &points);
        Point2 from{c.start_x, c.start_y};
        for (const Point2& p : points) {
          segments->push_back({from.x, from.y, p.x, p.y});
          from = p;
        }
        break;
      }
      default:
        break;
    }
    if (c.op == DesignOp::Move || c.op == DesignOp::Line || c.op == DesignOp::Arc || c.op == DesignOp::Line3d) {
      x = c.x;
      y = c.y;
    }
  }
  *error = reader->error();
  return error->empty();
}
