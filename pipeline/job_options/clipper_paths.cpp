#include "pipeline/job_options/clipper_paths.h"

#include <algorithm>
#include <cmath>

ClipperLib::Path ToClipper(const std::vector<Point2>& points) {
  ClipperLib::Path path;
  path.reserve(points.size());
  for (const Point2& p : points) {
    path.push_back(ClipperLib::IntPoint(std::llround(p.x * kClipperScale), std::llround(p.y * kClipperScale)));
  }
  return path;
}

std::vector<Point2> FromClipper(const ClipperLib::Path& path) {
  std::vector<Point2> points;
  points.reserve(path.size());
  for (const ClipperLib::IntPoint& p : path) points.push_back({FromClipper(p.X), FromClipper(p.Y)});
  return points;
}

ClipperLib::Paths OffsetArea(const ClipperLib::Paths& area, double delta_cm, double tolerance_cm) {
  ClipperLib::ClipperOffset offset(2.0, std::max(1.0, tolerance_cm * kClipperScale));
  offset.AddPaths(area, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
  ClipperLib::Paths result;
  offset.Execute(result, delta_cm * kClipperScale);
  return result;
}
