#include "pipeline/formats/svg_outline.h"

#include <cmath>
#include <cstdlib>

namespace {

// A layer named by its colour ("#rrggbb", as the reader names paints) has
// that colour; other names (a paint server, currentColor) have none.
int32_t LayerColourOf(const std::string& layer) {
  if (layer.size() != 7 || layer[0] != '#') return -1;
  char* end = nullptr;
  long rgb = std::strtol(layer.c_str() + 1, &end, 16);
  return *end == '\0' && rgb >= 0 ? static_cast<int32_t>(rgb) : -1;
}

}  // namespace

bool SvgOutline::BeginShape(const Affine& map, const std::string& layer) {
  map_ = map;
  open_ = false;
  return out_->Layer(layer, 0, LayerColourOf(layer));
}

bool SvgOutline::MoveTo(double x, double y) {
  current_ = start_ = {x, y};
  open_ = true;
  Point2 p = map_.Apply(current_);
  return out_->MoveTo(p.x, p.y, 0);
}

bool SvgOutline::LineToMapped(Point2 p) { return out_->LineTo(p.x, p.y, 0); }

bool SvgOutline::LineTo(double x, double y) {
  current_ = {x, y};
  return LineToMapped(map_.Apply(current_));
}

bool SvgOutline::CubicTo(double x1, double y1, double x2, double y2, double x, double y) {
  Point2 p0 = map_.Apply(current_);
  current_ = {x, y};
  return FlattenCubic(p0, map_.Apply({x1, y1}), map_.Apply({x2, y2}), map_.Apply(current_), tolerance_,
                      [this](Point2 p) { return LineToMapped(p); });
}

bool SvgOutline::QuadraticTo(double x1, double y1, double x, double y) {
  // The same curve as a cubic: control points two thirds toward the quadratic's.
  Point2 p0 = current_;
  return CubicTo(p0.x + 2.0 / 3 * (x1 - p0.x), p0.y + 2.0 / 3 * (y1 - p0.y), x + 2.0 / 3 * (x1 - x),
                 y + 2.0 / 3 * (y1 - y), x, y);
}

bool SvgOutline::ArcTo(double rx, double ry, double rotation_degrees, bool large_arc, bool sweep, double x,
                       double y) {
  Point2 from = current_;
  current_ = {x, y};
  EllipseArc arc;
  bool straight = false;
  if (!EndpointArcToCentre(from, rx, ry, rotation_degrees, large_arc, sweep, current_, &arc, &straight)) {
    return straight ? LineToMapped(map_.Apply(current_)) : true;
  }
  Point2 end = map_.Apply(current_);
  double scale = 0;
  bool circle = std::fabs(arc.rx - arc.ry) <= 1e-9 * std::fmax(arc.rx, arc.ry);
  if (circle && map_.IsSimilarity(&scale)) {
    // Positive angles (sweep) turn counter-clockwise after the map unless it mirrors.
    bool counter_clockwise = (arc.sweep > 0) != (map_.Determinant() < 0);
    Point2 centre = map_.Apply(arc.centre);
    return out_->ArcTo(end.x, end.y, centre.x, centre.y, !counter_clockwise, 0);
  }
  return FlattenEllipseArc(arc, map_, end, tolerance_, [this](Point2 p) { return LineToMapped(p); });
}

bool SvgOutline::Close() {
  if (!open_) return true;
  bool ok = true;
  if (current_.x != start_.x || current_.y != start_.y) ok = LineTo(start_.x, start_.y);
  current_ = start_;
  return ok;
}
