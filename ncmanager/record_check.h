// Checks of one NC command record read from the recording file, which is
// outside input: another program (or a damaged disk) may have written it.
#pragma once

#include "tesout/nc_record.h"

enum class RecordFault {
  kNone,
  kUnknownKind,    // Kind outside the table of command kinds
  kUnterminated,   // Label or Text without its terminating zero
  kBadNumber,      // a coordinate, radius or sweep that is not a number or out of range
};

// Largest magnitude of a coordinate or radius that a store accepts
// (plotter units): positions on any device's page fit in 32 bits.
inline constexpr double kMostCoordinate = 2147483647.0;
// Largest magnitude of a sweep (radians): a few full turns.
inline constexpr double kMostSweep = 64.0;

// The first fault of the record, kNone for a sound one.
RecordFault CheckRecord(const NcCommandRecord& record);

// True for kinds -4..4 that the table knows.
bool IsKnownKind(int32_t kind);
// Kinds -2, -4 and 1..4: records with a start and an end point.
bool IsGeometric(int32_t kind);
// Kinds 1..4.
bool IsArc(int32_t kind);
