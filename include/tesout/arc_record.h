// Arc records: the host's description of an arc (centimetres, radians) and
// the records the arc primitives build for the arc sender (DEV_SendArc and
// DEV_SendArcDbl), whose points are offsets in plotter units from the
// current position. Fixed layouts: they cross the driver interface.
#pragma once

#include <cstddef>
#include <cstdint>

// The host's arc: 11 doubles, centimetres and radians.
struct HostArcRecord {
  double CenterX;  // cm
  double CenterY;  // cm
  double Radius;   // cm
  double StartX;   // cm
  double StartY;   // cm
  double EndX;     // cm
  double EndY;     // cm
  double Sweep;    // radians; the sign gives the direction (positive: clockwise, sent with ArcCW)
  double MidX;     // cm, the point halfway along the arc
  double MidY;     // cm
  double Unused;   // not used
};

static_assert(sizeof(HostArcRecord) == 88);
static_assert(offsetof(HostArcRecord, CenterX) == 0);
static_assert(offsetof(HostArcRecord, CenterY) == 8);
static_assert(offsetof(HostArcRecord, Radius) == 16);
static_assert(offsetof(HostArcRecord, StartX) == 24);
static_assert(offsetof(HostArcRecord, StartY) == 32);
static_assert(offsetof(HostArcRecord, EndX) == 40);
static_assert(offsetof(HostArcRecord, EndY) == 48);
static_assert(offsetof(HostArcRecord, Sweep) == 56);
static_assert(offsetof(HostArcRecord, MidX) == 64);
static_assert(offsetof(HostArcRecord, MidY) == 72);
static_assert(offsetof(HostArcRecord, Unused) == 80);

// Arc for the arc sender, integer family (64 bytes). Offsets and radius are
// whole plotter units relative to the current position. The generic arc
// sender rewrites Sweep while it works and leaves it in degrees.
struct ArcRecord {
  int32_t Reserved0;  // not filled by the arc primitives
  int32_t StartX;     // plotter units from the current position
  int32_t StartY;
  int32_t EndX;
  int32_t EndY;
  int32_t CenterX;
  int32_t CenterY;
  int32_t MidX;       // the arc's midpoint
  int32_t MidY;
  int32_t Reserved1;  // not filled by the arc primitives
  int32_t Word1;      // the two 32-bit words copied into NC records; 0 here
  int32_t Word2;
  int32_t Radius;     // plotter units
  int32_t Reserved2;  // not filled by the arc primitives
  double Sweep;       // radians (sign: direction)
};

static_assert(sizeof(ArcRecord) == 64);
static_assert(offsetof(ArcRecord, Reserved0) == 0);
static_assert(offsetof(ArcRecord, StartX) == 4);
static_assert(offsetof(ArcRecord, StartY) == 8);
static_assert(offsetof(ArcRecord, EndX) == 12);
static_assert(offsetof(ArcRecord, EndY) == 16);
static_assert(offsetof(ArcRecord, CenterX) == 20);
static_assert(offsetof(ArcRecord, CenterY) == 24);
static_assert(offsetof(ArcRecord, MidX) == 28);
static_assert(offsetof(ArcRecord, MidY) == 32);
static_assert(offsetof(ArcRecord, Reserved1) == 36);
static_assert(offsetof(ArcRecord, Word1) == 40);
static_assert(offsetof(ArcRecord, Word2) == 44);
static_assert(offsetof(ArcRecord, Radius) == 48);
static_assert(offsetof(ArcRecord, Reserved2) == 52);
static_assert(offsetof(ArcRecord, Sweep) == 56);

// Arc for the arc sender, double family: twelve doubles (96 bytes). The
// eleventh value is 0; its two halves are the two 32-bit words copied into
// NC records.
struct ArcRecordDbl {
  double Reserved0;  // not filled by the arc primitives
  double StartX;     // plotter units from the current position
  double StartY;
  double EndX;
  double EndY;
  double CenterX;
  double CenterY;
  double MidX;       // the arc's midpoint
  double MidY;
  union {
    double Zero;     // 0
    struct {
      int32_t Word1;
      int32_t Word2;
    };
  };
  double Radius;     // plotter units
  double Sweep;      // radians (sign: direction)
};

static_assert(sizeof(ArcRecordDbl) == 96);
static_assert(offsetof(ArcRecordDbl, Reserved0) == 0);
static_assert(offsetof(ArcRecordDbl, StartX) == 8);
static_assert(offsetof(ArcRecordDbl, StartY) == 16);
static_assert(offsetof(ArcRecordDbl, EndX) == 24);
static_assert(offsetof(ArcRecordDbl, EndY) == 32);
static_assert(offsetof(ArcRecordDbl, CenterX) == 40);
static_assert(offsetof(ArcRecordDbl, CenterY) == 48);
static_assert(offsetof(ArcRecordDbl, MidX) == 56);
static_assert(offsetof(ArcRecordDbl, MidY) == 64);
static_assert(offsetof(ArcRecordDbl, Zero) == 72);
static_assert(offsetof(ArcRecordDbl, Word1) == 72);
static_assert(offsetof(ArcRecordDbl, Word2) == 76);
static_assert(offsetof(ArcRecordDbl, Radius) == 80);
static_assert(offsetof(ArcRecordDbl, Sweep) == 88);
