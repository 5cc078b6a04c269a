#include "ncmanager/arc_geometry.h"

#include <cmath>

namespace {

void MidpointAndRadius(NcCommandRecord* r, double b) {
  r->MidX = (r->StartX + r->EndX - b * (r->EndY - r->StartY)) / 2;
  r->MidY = (r->EndY + r->StartY + b * (r->EndX - r->StartX)) / 2;
  r->Radius = std::hypot(r->StartX - r->CenterX, r->StartY - r->CenterY);
}

}  // namespace

void ArcFromEndPoint(NcCommandRecord* r) {
  double b = std::tan(-r->Sweep / 4);
  if (b == 0 || !std::isfinite(b)) {
    r->CenterX = (r->StartX + r->EndX) / 2;
    r->CenterY = (r->StartY + r->EndY) / 2;
    MidpointAndRadius(r, 0);
    return;
  }
  double c = (b - 1 / b) / 4;
  r->CenterX = (r->StartX + r->EndX) / 2 - c * (r->EndY - r->StartY);
  r->CenterY = c * (r->EndX - r->StartX) + (r->StartY + r->EndY) / 2;
  MidpointAndRadius(r, b);
}

void ArcFromCentre(NcCommandRecord* r) {
  double b = std::tan(-r->Sweep / 4);
  if (b == 0 || !std::isfinite(b)) {
    r->EndX = r->StartX;
    r->EndY = r->StartY;
    MidpointAndRadius(r, 0);
    return;
  }
  double c = (b - 1 / b) / 4;
  const double sx = r->StartX, sy = r->StartY, qx = r->CenterX, qy = r->CenterY;
  r->EndY = (2 * qy - sy + 4 * c * sx - 4 * c * qx + 4 * c * c * sy) / (4 * c * c + 1);
  r->EndX = 2 * qx - sx + 2 * c * r->EndY - 2 * c * sy;
  MidpointAndRadius(r, b);
}
