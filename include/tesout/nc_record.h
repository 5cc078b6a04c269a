// The NC command record: one recorded command of a job, as the NC output
// manager stores it in its recording file (a bare sequence of records).
// Coordinates are plotter units. 360 bytes, little-endian, fixed layout
// (every field lies on its natural alignment, so no packing is needed).
#pragma once

#include <cstddef>
#include <cstdint>

// Command kinds.
enum NcKind : int32_t {
  kNcPlain = 0,        // plain command text
  kNcToolChange = -1,  // ToolBlock
  kNcLine = -2,        // 2-D line or move
  kNcNoArc = -3,       // arc for a device without any arc template; never drawn
  kNcLine3d = -4,      // 3-D line
  kNcArcCCW = 1,       // end-point arc, counter-clockwise (ArcCCW)
  kNcArcCW = 2,        // end-point arc, clockwise (ArcCW)
  kNcAbsArc = 3,       // centre arc, absolute coordinates (AbsArc)
  kNcRelArc = 4,       // centre arc, relative coordinates (RelArc)
};

inline constexpr std::size_t kNcToolBlockSize = 144;
inline constexpr std::size_t kNcLabelSize = 10;  // 9 characters and the terminator
inline constexpr std::size_t kNcTextSize = 82;   // 81 characters and the terminator

struct NcCommandRecord {
  int32_t Kind;        // NcKind
  char gap[4];         // alignment gap, never written
  double StartX;
  double StartY;
  double StartZ;
  double EndX;
  double EndY;
  double EndZ;         // lines only; arcs leave it as it was
  double MoveValue;    // 3-D lines: the fourth value of the 3-D move; 2-D lines: 0
  double CenterX;
  double CenterY;
  double MidX;         // the arc's midpoint
  double MidY;
  int32_t ArcWord1;    // copied from the arc primitive's record
  int32_t ArcWord2;
  double Radius;
  double Sweep;        // radians; positive is counter-clockwise
  int32_t PenState;    // 0 up (a move), 1 down (a cut), 2 a 3-D move
  // Copy of the last tool change's record; its first 8 bytes are a double,
  // 0 when there is no tool, and its bytes 136..139 are Color.
  union {
    unsigned char ToolBlock[kNcToolBlockSize];
    struct {
      unsigned char toolHead[136];
      int32_t Color;   // RGB colour of the current tool
      unsigned char toolTail[4];
    };
  };
  char Label[kNcLabelSize];  // line-number prefix, zero-terminated; empty when not numbered
  char Text[kNcTextSize];    // command text (or template), zero-terminated
};

static_assert(sizeof(NcCommandRecord) == 360);
static_assert(offsetof(NcCommandRecord, Kind) == 0);
static_assert(offsetof(NcCommandRecord, StartX) == 8);
static_assert(offsetof(NcCommandRecord, StartY) == 16);
static_assert(offsetof(NcCommandRecord, StartZ) == 24);
static_assert(offsetof(NcCommandRecord, EndX) == 32);
static_assert(offsetof(NcCommandRecord, EndY) == 40);
static_assert(offsetof(NcCommandRecord, EndZ) == 48);
static_assert(offsetof(NcCommandRecord, MoveValue) == 56);
static_assert(offsetof(NcCommandRecord, CenterX) == 64);
static_assert(offsetof(NcCommandRecord, CenterY) == 72);
static_assert(offsetof(NcCommandRecord, MidX) == 80);
static_assert(offsetof(NcCommandRecord, MidY) == 88);
static_assert(offsetof(NcCommandRecord, ArcWord1) == 96);
static_assert(offsetof(NcCommandRecord, ArcWord2) == 100);
static_assert(offsetof(NcCommandRecord, Radius) == 104);
static_assert(offsetof(NcCommandRecord, Sweep) == 112);
static_assert(offsetof(NcCommandRecord, PenState) == 120);
static_assert(offsetof(NcCommandRecord, ToolBlock) == 124);
static_assert(offsetof(NcCommandRecord, Color) == 260);
static_assert(offsetof(NcCommandRecord, Label) == 268);
static_assert(offsetof(NcCommandRecord, Text) == 278);
