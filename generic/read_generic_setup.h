// The per-job settings of the generic driver, read from the device ini at
// every DEV_Initial for the job's tool column, for every device (the
// movement primitives follow them whatever driver formats the commands).
#pragma once

#include <cstdint>

struct JobRecord;

// The variable index of a motion parameter that no variable carries.
inline constexpr int kNoVariable = -1;

struct GenericSettings {
  // [Setup] "page": length and width (thousandths of an inch) and the
  // plotter resolution (plotter units per inch). Values that do not parse
  // keep what the last job read.
  int32_t pageLength = 0;
  int32_t pageWidth = 0;
  int32_t plotterResolution = 0;

  int32_t maxVector = 0;        // "MaxVector", plotter units
  int32_t maxUpVector = 0;      // "MaxUpVector", plotter units
  int32_t penUpMergeLimit = 0;  // largest pending pen-up displacement per axis: MaxUpVector when not 0, else MaxVector

  int zRes = 0;                 // "ZRes": Z units per inch (default: the plotter resolution)
  int arcAngleMult = 100;       // "ArcAngleMult": multiplier of arc angles in degrees
  int divisor = 0;              // "Divisor": not 0 divides scaled template values; 1 turns scaling off
  int maxCurveMoves = 32000;    // "MaxCurveMoves"

  int sendPauses = 0;           // "SendPauses"
  int displayPauses = 3;        // "DisplayPauses"
  int xyMoveAbs = 1;            // "XYMoveAbs"
  int zMoveAbs = 1;             // "ZMoveAbs"
  int arcAbs = 1;               // "ArcAbs"
  int absArcEndPoint = 0;       // "AbsArcEndPoint"
  int absArcCenter = 0;         // "AbsArcCenter"
  int downNeg = 0;              // "DownNeg"
  int moveAfterArc = 0;         // "MoveAfterArc"
  int bufferPenUps = 1;         // "BufferPenUps"
  int sendInitBefore = 0;       // "SendInitBefore"
  int zMoveUpDn = 0;            // "ZMoveUpDn"
  int clipNegative = 0;         // "ClipNegative"
  int sendLastMove = 1;         // "SendLastMove"
  int swapAxis = 0;             // "SwapAxis", the tool section's value winning
  int dimensionMode = 0;        // "DimensionMode"
  int feedOnMoveLine = 0;       // "FeedOnMoveLine"
  int needToolAtStart = 0;      // "NeedToolAtStart"

  int variableCount = 0;        // active variables: smaller of [MoveControl] and tool section "Variables"
  // Zero-based index of the variable that carries each motion parameter.
  int xySpeedVariable = kNoVariable;
  int zSpeedVariable = kNoVariable;
  int wSpeedVariable = kNoVariable;
  int dwellVariable = kNoVariable;
  int turretVariable = kNoVariable;
  int thicknessVariable = kNoVariable;
};

// The settings of the current job (module-wide).
GenericSettings& Settings();

// The tool column a job's t names: 0..3 as given, another value column 0.
int UsableToolColumn(int t);

// Reads the settings for tool column t (UsableToolColumn) of the job
// record, starts the line numbering again (generic/command_lines.h), loads
// the tool section's templates over those of [Generic] and fills the
// move-control variable table's definitions. With swap axis and arc support
// together it shows "(*v*)Can't use arcs with Axis Swap" and sets the abort
// flag, and reads on. The driver state's part of a job's setup is
// ReadJobSetup's (frontend/driver_state.h).
void ReadGenericSetup(const JobRecord& job, int t);
