/*
 * Derives the missing points of an arc from its start, its sweep and either its end or its centre.
 * ArcGeometry works on a copy and stores it when every derived value fits, so the two wrappers can
 * fall back on untouched input.
 */
#include "ncmanager/arc_geometry.h"

#include <cmath>
#include <initializer_list>

#include "ncmanager/record_check.h"

namespace {

constexpr double kTurn = 2 * M_PI;
constexpr double kNoArcTolerance = 1e-9;  // radians from a whole number of turns

bool IsNoArc(double sweep) {
  if (!std::isfinite(sweep)) return true;
  double rest = std::fmod(std::fabs(sweep), kTurn);
  // The second test catches sweeps just below a whole turn, where the remainder is close to kTurn
  // instead of 0.
  return rest < kNoArcTolerance || kTurn - rest < kNoArcTolerance;
}

bool Fits(double v) { return std::isfinite(v) && std::fabs(v) <= kMostCoordinate; }

void MidpointAndRadius(NcCommandRecord* r, double b) {
  r->MidX = (r->StartX + r->EndX - b * (r->EndY - r->StartY)) / 2;
  r->MidY = (r->EndY + r->StartY + b * (r->EndX - r->StartX)) / 2;
  r->Radius = std::hypot(r->StartX - r->CenterX, r->StartY - r->CenterY);
}

// A quarter turn from (1000, 0) to (0, 1000) has b = -0.414 and c = 0.5, which puts the centre at
// (0, 0) and later the midpoint at about (707, 707).
void CentreFromEnd(NcCommandRecord* r, double b) {
  double c = (b - 1 / b) / 4;
  r->CenterX = (r->StartX + r->EndX) / 2 - c * (r->EndY - r->StartY);
  r->CenterY = c * (r->EndX - r->StartX) + (r->StartY + r->EndY) / 2;
}

void EndFromCentre(NcCommandRecord* r, double b) {
  double c = (b - 1 / b) / 4;
  const double sx = r->StartX, sy = r->StartY, qx = r->CenterX, qy = r->CenterY;
  r->EndY = (2 * qy - sy + 4 * c * sx - 4 * c * qx + 4 * c * c * sy) / (4 * c * c + 1);
  // Uses the EndY computed just above, so the two lines cannot be swapped.
  r->EndX = 2 * qx - sx + 2 * c * r->EndY - 2 * c * sy;
}

}  // namespace

bool ArcGeometry(NcCommandRecord* record, int form) {
  if (IsNoArc(record->Sweep)) return false;
  NcCommandRecord r = *record;
  double b = std::tan(-r.Sweep / 4);
  if (form == kArcCentreGiven) {
    EndFromCentre(&r, b);
  } else {
    CentreFromEnd(&r, b);
  }
  MidpointAndRadius(&r, b);
  for (double v : {r.EndX, r.EndY, r.CenterX, r.CenterY, r.MidX, r.MidY, r.Radius}) {
    if (!Fits(v)) return false;
  }
  *record = r;
  return true;
}

void ArcFromEndPoint(NcCommandRecord* r) {
  if (ArcGeometry(r, kArcEndPointGiven)) return;
  r->CenterX = (r->StartX + r->EndX) / 2;
  r->CenterY = (r->StartY + r->EndY) / 2;
  // With b = 0 the midpoint falls halfway along the chord.
  MidpointAndRadius(r, 0);
}

void ArcFromCentre(NcCommandRecord* r) {
  if (ArcGeometry(r, kArcCentreGiven)) return;
  r->EndX = r->StartX;
  r->EndY = r->StartY;
  MidpointAndRadius(r, 0);
}
