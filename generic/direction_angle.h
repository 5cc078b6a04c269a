// The tangent angle of a move, for tangential knives (the W value).
#pragma once

// No direction: both components of the move are below one unit.
inline constexpr int kNoDirection = -500;

// Angle of the move from (x1, y1) to (x2, y2) in whole degrees, −180…180,
// rounded half away from zero; kNoDirection when both differences truncate
// to 0. The radians-to-degrees multiplier is 180 / 3.14159, as the devices
// expect, not 180 / π.
int DirectionAngle(double x1, double y1, double x2, double y2);
