#include "pipeline/formats/dxf_entities.h"

#include <algorithm>
#include <cmath>

#include "pipeline/formats/aci_colours.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A radius to draw: true with *draw false for a zero one, false for one
// that is not a number.
bool Radius(double r, bool* draw) {
  *draw = r > 0;
  return !std::isnan(r);
}

bool Same(Point2 a, Point2 b) { return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9; }

// De Boor's evaluation of a (rational) B-spline at parameter u.
Point2 SplineAt(const DxfEntity& e, double u) {
  int p = e.degree;
  int n = static_cast<int>(e.points.size() / 4);
  const std::vector<double>& t = e.knots;
  // The knot span of u: t[k] <= u < t[k + 1], found by halving.
  int k = static_cast<int>(std::upper_bound(t.begin() + p, t.begin() + n, u) - t.begin()) - 1;
  k = std::clamp(k, p, n - 1);
  double d[32][3];
  for (int j = 0; j <= p; ++j) {
    const double* cp = &e.points[4 * (j + k - p)];
    d[j][0] = cp[0] * cp[3];
    d[j][1] = cp[1] * cp[3];
    d[j][2] = cp[3];
  }
  for (int r = 1; r <= p; ++r) {
    for (int j = p; j >= r; --j) {
      double left = t[j + k - p], right = t[j + 1 + k - r];
      double a = right > left ? (u - left) / (right - left) : 0;
      for (int c = 0; c < 3; ++c) d[j][c] = (1 - a) * d[j - 1][c] + a * d[j][c];
    }
  }
  double w = d[p][2] != 0 ? d[p][2] : 1;
  return {d[p][0] / w, d[p][1] / w};
}

double DistanceToChord(Point2 p, Point2 a, Point2 b) {
  double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
  if (len == 0) return std::hypot(p.x - a.x, p.y - a.y);
  return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
}

}  // namespace

bool DxfOutline::Layer(const DxfEntity& e, const DxfPlacement& place) {
  // Entities of a block on layer "0" take the layer of their insert.
  const std::string& layer = e.layer == "0" && !place.layer.empty() ? place.layer : e.layer;
  const std::string name = layer.empty() ? "0" : layer;
  // The layer's colour from the LAYER table, else the first entity's own.
  auto entry = layer_colours_->find(name);
  int32_t rgb = entry != layer_colours_->end() ? AciColour(entry->second) : -1;
  if (rgb < 0) rgb = AciColour(e.colour);
  return out_->Layer(name, e.line, rgb);
}

bool DxfOutline::MoveTo(Point2 p, long line) {
  if (started_ && Same(p, {out_->x(), out_->y()})) return true;
  started_ = true;
  return out_->MoveTo(p.x, p.y, line);
}

// A straight piece; 3-D where either end has a Z. The drawing's Z points up
// from the material's surface; the host's 3-D lines take the depth into it.
bool DxfOutline::Segment3d(Point2 a, double za, Point2 b, double zb, long line) {
  if (!MoveTo(a, line)) return false;
  if (za == 0 && zb == 0) return out_->LineTo(b.x, b.y, line);
  return out_->Line3dTo(a.x, a.y, -za, line) && out_->Line3dTo(b.x, b.y, -zb, line);
}

// An arc of the drawing under the placement: a real arc when it stays a
// circle's arc, else lines within the tolerance.
bool DxfOutline::Arc(const EllipseArc& arc, const DxfPlacement& place, long line) {
  const Affine& m = place.map;
  Point2 start = m.Apply(arc.At(arc.start));
  Point2 end = m.Apply(arc.At(arc.start + arc.sweep));
  if (!MoveTo(start, line)) return false;
  double scale = 0;
  bool circle = std::fabs(arc.rx - arc.ry) <= 1e-9 * std::fmax(arc.rx, arc.ry);
  if (circle && m.IsSimilarity(&scale)) {
    Point2 centre = m.Apply(arc.centre);
    bool counter_clockwise = (arc.sweep > 0) != (m.Determinant() < 0);
    if (std::fabs(std::fabs(arc.sweep) - 2 * kPi) < 1e-12) end = start;  // a whole circle
    return out_->ArcTo(end.x, end.y, centre.x, centre.y, !counter_clockwise, line);
  }
  return FlattenEllipseArc(arc, m, end, kTolerance, [&](Point2 p) { return out_->LineTo(p.x, p.y, line); });
}

bool DxfOutline::Line(const DxfEntity& e, const DxfPlacement& place) {
  const std::vector<double>& v = e.values;
  Point2 a = place.map.Apply({v[0], v[1]}), b = place.map.Apply({v[3], v[4]});
  double za = v[2] * place.z_scale + place.z_offset, zb = v[5] * place.z_scale + place.z_offset;
  return Segment3d(a, za, b, zb, e.line);
}

// Vertices with bulges: a bulge b gives an arc of 4 atan(b) (positive:
// counter-clockwise) to the next vertex.
bool DxfOutline::Polyline(const DxfEntity& e, const DxfPlacement& place) {
  std::size_t n = e.points.size() / 4;
  if (n == 0) return true;
  bool three_d = false;
  for (std::size_t i = 0; i < n; ++i) three_d = three_d || e.points[4 * i + 2] != 0;
  std::size_t segments = e.closed ? n : n - 1;
  if (!MoveTo(place.map.Apply({e.points[0], e.points[1]}), e.line)) return false;
  if (n == 1) return true;
  for (std::size_t i = 0; i < segments; ++i) {
    const double* p = &e.points[4 * i];
    const double* q = &e.points[4 * ((i + 1) % n)];
    Point2 a{p[0], p[1]}, b{q[0], q[1]};
    double bulge = p[3];
    if (three_d || bulge == 0 || !std::isfinite(bulge) || Same(a, b)) {
      double za = p[2] * place.z_scale + place.z_offset, zb = q[2] * place.z_scale + place.z_offset;
      if (!Segment3d(place.map.Apply(a), za, place.map.Apply(b), zb, e.line)) return false;
      continue;
    }
    double half = std::hypot(b.x - a.x, b.y - a.y) / 2;
    double offset = half * (1 - bulge * bulge) / (2 * bulge);  // from the chord's middle toward its left
    double ux = (b.x - a.x) / (2 * half), uy = (b.y - a.y) / (2 * half);
    EllipseArc arc;
    arc.centre = {(a.x + b.x) / 2 - uy * offset, (a.y + b.y) / 2 + ux * offset};
    arc.rx = arc.ry = std::hypot(a.x - arc.centre.x, a.y - arc.centre.y);
    arc.start = std::atan2(a.y - arc.centre.y, a.x - arc.centre.x);
    arc.sweep = 4 * std::atan(bulge);
    if (!Arc(arc, place, e.line)) return false;
  }
  return true;
}

// The spline's curve by halving its parameter range until each piece's
// middle and quarter points lie within the tolerance of its chord.
bool DxfOutline::Spline(const DxfEntity& e, const DxfPlacement& place) {
  std::size_t n = e.points.size() / 4;
  if (n == 0) return true;
  if (e.fit_points_only || n <= static_cast<std::size_t>(e.degree) || e.degree < 1 || e.degree > 31 ||
      e.knots.size() != n + e.degree + 1) {
    // Without a usable control net the curve goes through its points.
    DxfEntity poly = e;
    for (std::size_t i = 0; i < n; ++i) poly.points[4 * i + 3] = 0;
    poly.closed = false;
    return Polyline(poly, place);
  }
  double u0 = e.knots[e.degree], u1 = e.knots[n];
  auto at = [&](double u) { return place.map.Apply(SplineAt(e, u)); };
  Point2 first = at(u0);
  if (!MoveTo(first, e.line)) return false;
  struct Piece {
    double a, b;
    Point2 pa, pb;
    int depth;
  };
  // Pieces small enough to see every span of the knots, each halved until flat.
  const long start_pieces = static_cast<long>(n) * 4;
  std::vector<Piece> stack;
  for (long i = 0; i < start_pieces; ++i) {
    double a = u0 + (u1 - u0) * i / start_pieces, b = u0 + (u1 - u0) * (i + 1) / start_pieces;
    stack.push_back({a, b, at(a), at(b), 0});
    while (!stack.empty()) {
      Piece p = stack.back();
      stack.pop_back();
      double m = (p.a + p.b) / 2;
      Point2 pm = at(m);
      bool flat = DistanceToChord(pm, p.pa, p.pb) <= kTolerance &&
                  DistanceToChord(at((p.a + m) / 2), p.pa, p.pb) <= kTolerance &&
                  DistanceToChord(at((m + p.b) / 2), p.pa, p.pb) <= kTolerance;
      if (flat || p.depth >= 12) {
        if (!out_->LineTo(p.pb.x, p.pb.y, e.line)) return false;
        continue;
      }
      stack.push_back({m, p.b, pm, p.pb, p.depth + 1});
      stack.push_back({p.a, m, p.pa, pm, p.depth + 1});
    }
  }
  return true;
}

bool DxfOutline::Insert(const DxfEntity& e, const DxfPlacement& place, int depth) {
  if (depth >= kMaxInsertDepth) return out_->Fail("blocks are inserted more than 16 deep", e.line);
  auto found = blocks_->find(e.block);
  if (found == blocks_->end()) return out_->Fail("INSERT of the block \"" + e.block + "\", which is not defined", e.line);
  const DxfBlock& block = found->second;
  const std::vector<double>& v = e.values;
  double angle = v[6] * kPi / 180, c = std::cos(angle), s = std::sin(angle);
  int columns = std::max(1, static_cast<int>(v[7])), rows = std::max(1, static_cast<int>(v[8]));
  if (static_cast<long>(columns) * rows > 100000) return out_->Fail("an INSERT array of more than 100000 copies", e.line);
  for (int r = 0; r < rows; ++r) {
    for (int k = 0; k < columns; ++k) {
      if (++emitted_ > kMaxEntities) {
        return out_->Fail("the drawing's inserts give more than " + std::to_string(kMaxEntities) + " entities",
                          e.line);
      }
      // Drawing = insert point + rotation (scale (block point - base)), arrays along the rotated axes.
      double ox = k * v[9], oy = r * v[10];
      Affine local = Affine::Translate(v[0] + c * ox - s * oy, v[1] + s * ox + c * oy)
                         .After(Affine{c, s, -s, c, 0, 0})
                         .After(Affine::Scale(v[3], v[4]))
                         .After(Affine::Translate(-block.base_x, -block.base_y));
      DxfPlacement inner;
      inner.map = place.map.After(local);
      inner.z_scale = place.z_scale * v[5];
      inner.z_offset = place.z_offset + place.z_scale * (v[2] - v[5] * block.base_z);
      inner.layer = e.layer == "0" && !place.layer.empty() ? place.layer : e.layer;
      for (const DxfEntity& child : block.entities) {
        if (!Emit(child, inner, depth + 1)) return false;
      }
    }
  }
  return true;
}

bool DxfOutline::Emit(const DxfEntity& e, const DxfPlacement& outer, int depth) {
  if (out_->failed()) return false;
  // Inserts of blocks that draw little can still multiply without end.
  if (++emitted_ > kMaxEntities) {
    return out_->Fail("the drawing's inserts give more than " + std::to_string(kMaxEntities) + " entities", e.line);
  }
  DxfPlacement seen;
  if (e.in_plane) {
    seen = outer;
    seen.map = outer.map.After(e.plane);
  }
  const DxfPlacement& place = e.in_plane ? seen : outer;
  if (e.kind == DxfEntity::Kind::Insert) return Insert(e, place, depth);
  if (!Layer(e, place)) return false;
  const std::vector<double>& v = e.values;
  switch (e.kind) {
    case DxfEntity::Kind::Line:
      return Line(e, place);
    case DxfEntity::Kind::Arc: {
      EllipseArc arc;
      arc.centre = {v[0], v[1]};
      arc.rx = arc.ry = v[3];
      arc.start = v[4] * kPi / 180;
      double sweep = std::fmod(v[5] - v[4], 360.0);
      if (sweep <= 0) sweep += 360;
      arc.sweep = sweep * kPi / 180;
      bool draw = false;
      if (!Radius(v[3], &draw)) return out_->Fail("an ARC radius that is not a number", e.line);
      return !draw || Arc(arc, place, e.line);
    }
    case DxfEntity::Kind::Circle: {
      EllipseArc arc;
      arc.centre = {v[0], v[1]};
      arc.rx = arc.ry = v[3];
      arc.sweep = 2 * kPi;
      bool draw = false;
      if (!Radius(v[3], &draw)) return out_->Fail("a CIRCLE radius that is not a number", e.line);
      return !draw || Arc(arc, place, e.line);
    }
    case DxfEntity::Kind::Ellipse: {
      EllipseArc arc;
      arc.centre = {v[0], v[1]};
      arc.rx = std::hypot(v[3], v[4]);
      arc.ry = arc.rx * v[5];
      arc.rotation = std::atan2(v[4], v[3]);
      arc.start = v[6];
      double sweep = std::fmod(v[7] - v[6], 2 * kPi);
      if (sweep <= 1e-12) sweep += 2 * kPi;
      arc.sweep = sweep;
      if (e.reversed) {
        arc.start = -v[6];
        arc.sweep = -sweep;
      }
      bool draw = false, draw_minor = false;
      if (!Radius(arc.rx, &draw) || !Radius(arc.ry, &draw_minor) || !std::isfinite(sweep)) {
        return out_->Fail("an ELLIPSE with values that are not numbers", e.line);
      }
      return !(draw && draw_minor) || Arc(arc, place, e.line);
    }
    case DxfEntity::Kind::Polyline:
      return Polyline(e, place);
    case DxfEntity::Kind::Spline:
      return Spline(e, place);
    case DxfEntity::Kind::Insert:
      break;
  }
  return true;
}
