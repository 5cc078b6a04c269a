// The world-to-plotter transform: per-axis scales, origin and base offset,
// upper-left page mode, and the plotter's current position, kept twice — an
// integer family (whole plotter units) and a double family (no rounding).
//
// World coordinates are mils (thousandths of an inch); plotter units are
// mils × the axis scale. One module-wide instance; SetPlotResol starts each
// job, the exports below set origin and position (see plot_resolution.h for
// the settings and sendxy.h for the moves).
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/job.h"

struct TransformState {
  double resolutionScale = 0;    // device resolution (units per inch) × 0.001
  double scaleX = 0;             // plotter units per mil, per axis
  double scaleY = 0;
  double scaleZ = 0;

  int32_t baseX = 0;             // base offset (mils), integer and double copies
  int32_t baseY = 0;
  double baseXDbl = 0;
  double baseYDbl = 0;
  bool offsetFixed = false;      // cleared by SetUpWorldtoPlotterTrans only

  int32_t originX = 0;           // world position (mils) that maps to plotter 0
  int32_t originY = 0;
  int32_t originZ = 0;
  double originXDbl = 0;
  double originYDbl = 0;
  double originZDbl = 0;

  int32_t currentX = 0;          // plotter units, integer family
  int32_t currentY = 0;
  int32_t currentZ = 0;
  double currentXDbl = 0;        // plotter units, double family
  double currentYDbl = 0;
  double currentZDbl = 0;

  int upperLeft = 0;             // 1: world Y runs downwards from the top of the page
  double pageHeight = 0;         // cm
  double pageWidth = 0;          // cm

  int pounceOn = 0;
  int32_t pounceCut = 1;         // plotter units, at least 1
  int32_t pounceGap = 1;         // plotter units, at least 1
  int pouncePhase = 0;           // 0: the next segment cuts; 1: it is a lifted gap
  int32_t pounceRemaining = 0;   // plotter units left in the current segment
  double pounceRemainingDbl = 0;

  int32_t maxVector = 2147483647;    // longest cutting move per axis (plotter units)
  int32_t maxUpVector = 2147483647;  // longest lifted move per axis (plotter units)
  int matteOn = 0;
  int32_t matteLimit = 100;      // plotter units
  int32_t minArcLength = 3;      // plotter units
  int32_t maxArcRadius = 99;     // cm
  int32_t maxZ = 100;            // mm
  bool calculateW = false;       // work out the tangent angle of every move
};

// The one transform of the library (read by the primitives, tiling and the
// NC output manager's simulation).
TransformState& Transform();

// ⌊v + 0.5⌋ as a 32-bit integer, the integer family's rounding to plotter
// units; values beyond the 32-bit range saturate.
int32_t Nearest(double v);
// Nearest for a plotter position: a value beyond the 32-bit range (or not a
// number) saturates and stops the job with one message
// (frontend/position_arithmetic.h), since no machine can be sent there.
int32_t NearestPosition(double v);

// Mils -> cm for page sizes (mils × 0.00254000508001016).
inline constexpr double kCmPerMil = 0.00254000508001016;
// Cm -> mils for the primitives.
inline constexpr double kMilsPerCm = 393.7;

// Declares the machine's Z to stand at the origin's Z (both families): the
// 3-D mode switch brings the tool to the surface and restarts its depth
// track, so the next 3-D move's Z counts from there.
void ResetPlotterZ();
