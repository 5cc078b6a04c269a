// Arcs in chords, for everything that draws them: one rule for how finely
// an arc becomes lines (the design pipeline's arcs that a driver refuses,
// the host view's and the NC picture's polyline records), and the turning of
// the host's polyline record (tesout/polyarc_record.h), as the library hands
// it to flatten_polyarc, into points. Header-only: the library, the
// substitute host and the programs each keep their own names inside.
#pragma once

#include <cmath>
#include <cstdlib>
#include <vector>

#include "tesout/polyarc_record.h"

// How closely the drawings follow an arc (the host view, the NC picture,
// the desktop preview): no chord further than this from it (cm), as the
// host flattens an arc the device refuses at the job's default smoothing.
inline constexpr double kDrawingArcToleranceCm = 0.0025;
// The most chords one arc becomes, however fine the tolerance.
inline constexpr int kMostArcChords = 100000;
// A polyline record with more vertices is not drawn.
inline constexpr int kMostPolylineVertices = 4096;

// The chords (1 to kMostArcChords) for an arc of `radius` and `sweep`
// (radians, either sign) so that none is further than `tolerance` from the
// arc (both in one unit); 1 when the radius is within the tolerance or a
// value is not finite.
inline int ArcChordCount(double radius, double sweep, double tolerance) {
  // Counted in floating point, so an infinite or undefined count is held to
  // the bounds before it becomes an int.
  double wanted = 1;
  if (radius > tolerance) wanted = std::ceil(std::fabs(sweep) / (2.0 * std::acos(1.0 - tolerance / radius)));
  return wanted >= 1 ? static_cast<int>(std::fmin(wanted, kMostArcChords)) : 1;
}

struct PolylinePoint {
  double x, y;  // cm
};

// The arc from a to b with a's bulge (the distance of the arc's midpoint
// from the chord's, positive to the left of the chord's direction) as the
// points after a, ending exactly at b; a bulge too small to see, or a chord
// of no length, gives b alone.
inline void AppendBulgeArc(const PolyarcVertex& a, const PolyarcVertex& b, double tolerance,
                           std::vector<PolylinePoint>* points) {
  double dx = b.X - a.X, dy = b.Y - a.Y, chord = std::hypot(dx, dy), bulge = a.Bulge;
  if (!(chord > 0) || !(std::fabs(bulge) >= 1e-9 * chord)) {
    points->push_back({b.X, b.Y});
    return;
  }
  double side = bulge > 0 ? 1 : -1;
  double nx = -dy / chord, ny = dx / chord;  // the unit normal to the left of the chord
  double radius = (chord * chord / 4 + bulge * bulge) / (2 * std::fabs(bulge));
  // The centre lies on the normal through the chord's midpoint, the radius
  // back from the arc's midpoint; an arc bulging to the left runs clockwise.
  double cx = (a.X + b.X) / 2 + (bulge - side * radius) * nx;
  double cy = (a.Y + b.Y) / 2 + (bulge - side * radius) * ny;
  double sweep = -side * 4 * std::atan(2 * std::fabs(bulge) / chord);
  double t0 = std::atan2(a.Y - cy, a.X - cx);
  int n = ArcChordCount(radius, sweep, tolerance);
  for (int i = 1; i < n; ++i) {
    double t = t0 + sweep * i / n;
    points->push_back({cx + radius * std::cos(t), cy + radius * std::sin(t)});
  }
  points->push_back({b.X, b.Y});
}

// The points of a polyline record: its first vertex, then towards each next
// vertex the arc of the bulge, within tolerance (cm). Empty for a record
// without vertices or with more than kMostPolylineVertices.
inline std::vector<PolylinePoint> PolylineRecordPoints(const PolyarcRecord* record, double tolerance) {
  std::vector<PolylinePoint> points;
  if (record == nullptr || record->List == nullptr || record->List->Vertices == nullptr) return points;
  int count = record->List->Count;
  if (count < 1 || count > kMostPolylineVertices) return points;
  const PolyarcVertex* v = record->List->Vertices;
  points.push_back({v[0].X, v[0].Y});
  for (int i = 0; i + 1 < count; ++i) AppendBulgeArc(v[i], v[i + 1], tolerance, &points);
  return points;
}

// flatten_polyarc for a host that draws: the record's points at the drawing
// tolerance in a block from malloc, for the library to free with SafeFree.
// Returns the count; 0 with *points null when there are none or no memory.
inline int FlattenPolylineRecord(const void* record, void** points) {
  if (points == nullptr) return 0;
  *points = nullptr;
  std::vector<PolylinePoint> p = PolylineRecordPoints(static_cast<const PolyarcRecord*>(record), kDrawingArcToleranceCm);
  if (p.empty()) return 0;
  void* block = std::malloc(p.size() * sizeof(PolylinePoint));
  if (block == nullptr) return 0;
  for (std::size_t i = 0; i < p.size(); ++i) static_cast<PolylinePoint*>(block)[i] = p[i];
  *points = block;
  return static_cast<int>(p.size());
}
