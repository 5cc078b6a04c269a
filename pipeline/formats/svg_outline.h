// The outline of SVG shapes as host calls: path segments in a shape's user
// space, mapped to the design's centimetres (y up) by the shape's map.
// Circles' arcs stay arcs where the map keeps circles round; Béziers and
// other ellipses become lines within the tolerance.
#pragma once

#include <string>

#include "pipeline/formats/converted_design.h"
#include "pipeline/formats/outline_geometry.h"

class SvgOutline {
 public:
  // tolerance: cm of chord error for flattened curves.
  SvgOutline(ConvertedDesign* out, double tolerance) : out_(out), tolerance_(tolerance) {}

  // Starts a shape drawn with map (user space to cm) on the layer named.
  bool BeginShape(const Affine& map, const std::string& layer);
  // Path segments in user units, absolute. False once the design failed.
  bool MoveTo(double x, double y);
  bool LineTo(double x, double y);
  bool CubicTo(double x1, double y1, double x2, double y2, double x, double y);
  bool QuadraticTo(double x1, double y1, double x, double y);
  bool ArcTo(double rx, double ry, double rotation_degrees, bool large_arc, bool sweep, double x, double y);
  bool Close();

 private:
  bool LineToMapped(Point2 p);

  ConvertedDesign* out_;
  double tolerance_;
  Affine map_;
  Point2 current_{}, start_{};  // user units
  bool open_ = false;           // a subpath was started
};
