// Geometry shared by the document readers: 2-D affine maps, and curves
// turned into what the host draws (lines within a tolerance, real arcs
// where the curve is a circle's arc).
#pragma once

#include <functional>

#include "pipeline/arc_geometry.h"

// x' = a x + c y + e, y' = b x + d y + f (SVG's matrix(a b c d e f)).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  Point2 Apply(Point2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  // This map after `inner` (this ∘ inner).
  Affine After(const Affine& inner) const;
  double Determinant() const { return a * d - b * c; }
  // True when the map keeps circles circles (a rotation, a uniform scale,
  // a reflection, a translation); *scale gets the factor.
  bool IsSimilarity(double* scale) const;
  static Affine Translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine Scale(double x, double y) { return {x, 0, 0, y, 0, 0}; }
};

// Called with each point of a flattened curve, after its start; false stops.
using PointSink = std::function<bool(Point2)>;

// A cubic Bézier from p0 through p1, p2 to p3, as points along it whose
// lines stay within tolerance of the curve (adaptive subdivision, at most
// 2^16 pieces). Ends with p3 exactly.
bool FlattenCubic(Point2 p0, Point2 p1, Point2 p2, Point2 p3, double tolerance, const PointSink& sink);

// An ellipse's arc in centre form: centre, radii, x-axis rotation (radians),
// start angle and sweep (radians, positive toward +y).
struct EllipseArc {
  Point2 centre;
  double rx = 0, ry = 0, rotation = 0;
  double start = 0, sweep = 0;
  Point2 At(double angle) const;
};

// The centre form of the SVG endpoint arc from p1 to p2 (radii enlarged when
// they cannot reach). False when the arc is a straight line (a zero radius)
// or nothing (p1 equal to p2).
bool EndpointArcToCentre(Point2 p1, double rx, double ry, double rotation_degrees, bool large_arc, bool sweep,
                         Point2 p2, EllipseArc* arc, bool* straight);

// Points along the arc mapped by m, within tolerance (in the mapped space)
// of the mapped curve; ends with end (the mapped end point) exactly.
bool FlattenEllipseArc(const EllipseArc& arc, const Affine& m, Point2 end, double tolerance, const PointSink& sink);
