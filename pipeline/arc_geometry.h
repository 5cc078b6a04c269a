// Arcs as the host hands them to the driver: from a start point, an end
// point, a centre and a direction, the host fills the arc record (radius,
// sweep, midpoint); an arc the driver refuses is flattened into lines.
#pragma once

#include <vector>

#include "generic/arc_record.h"

struct Point2 {
  double x = 0, y = 0;
};

// Fills the host arc record (centimetres, radians; clockwise sweeps are
// positive, as the driver's arc sender takes them). An end point equal to
// the start makes a full circle.
HostArcRecord MakeArcRecord(double start_x, double start_y, double end_x, double end_y, double centre_x,
                            double centre_y, bool clockwise);

// Points along the arc after its start, ending exactly at its end point,
// with a chord error of at most tolerance (cm).
void FlattenArc(const HostArcRecord& arc, double tolerance, std::vector<Point2>* points);
