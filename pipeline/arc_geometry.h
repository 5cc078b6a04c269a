// Arcs as the host hands them to the driver: from a start point, an end
// point, a centre and a direction, the host fills the arc record (radius,
// sweep, midpoint); an arc the driver refuses is flattened into lines.
#pragma once

#include <cmath>
#include <vector>

#include "tesout/arc_record.h"

struct Point2 {
  double x = 0, y = 0;
};

// Fills the host arc record (centimetres, radians; clockwise sweeps are
// positive, as the driver's arc sender takes them). An end point equal to
// the start makes a full circle.
HostArcRecord MakeArcRecord(double start_x, double start_y, double end_x, double end_y, double centre_x,
                            double centre_y, bool clockwise);

// Calls add with the points of the arc that bound it: its start and end,
// and where it crosses the horizontal and vertical lines through its centre.
// Its extent is the extent of these points, exactly.
template <typename Add>
void ForEachArcExtremePoint(const HostArcRecord& arc, Add add);

// Points along the arc after its start, ending exactly at its end point,
// with a chord error of at most tolerance (cm).
void FlattenArc(const HostArcRecord& arc, double tolerance, std::vector<Point2>* points);

template <typename Add>
void ForEachArcExtremePoint(const HostArcRecord& arc, Add add) {
  add(Point2{arc.StartX, arc.StartY});
  add(Point2{arc.EndX, arc.EndY});
  constexpr double kQuarter = 1.5707963267948966;
  const double r = arc.Radius;
  const Point2 axis[4] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
  // Angles from the start in the arc's direction (clockwise sweeps are positive).
  double a0 = std::atan2(arc.StartY - arc.CenterY, arc.StartX - arc.CenterX);
  double sweep = std::fabs(arc.Sweep);
  double direction = arc.Sweep > 0 ? -1.0 : 1.0;
  for (int k = 0; k < 4; ++k) {
    double along = direction * (k * kQuarter - a0);
    along = std::fmod(along, 4 * kQuarter);
    if (along < 0) along += 4 * kQuarter;
    if (along <= sweep) add(Point2{arc.CenterX + axis[k].x, arc.CenterY + axis[k].y});
  }
}
