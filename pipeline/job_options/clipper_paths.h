// The bridge to Clipper (libpolyclipping): our centimetre points as its
// integer points, and the offset of an area.
#pragma once

#include <polyclipping/clipper.hpp>

#include <vector>

#include "pipeline/arc_geometry.h"

// Clipper's integer units per centimetre (0.1 µm).
inline constexpr double kClipperScale = 1e5;
inline double FromClipper(ClipperLib::cInt v) { return static_cast<double>(v) / kClipperScale; }
ClipperLib::Path ToClipper(const std::vector<Point2>& points);
std::vector<Point2> FromClipper(const ClipperLib::Path& path);
// The area (outlines counter-clockwise, holes clockwise) grown (delta > 0)
// or shrunk by delta_cm, round at the corners within tolerance_cm.
ClipperLib::Paths OffsetArea(const ClipperLib::Paths& area, double delta_cm, double tolerance_cm);
