// The per-job settings the front end follows, read from the generic
// driver's settings of the current job (generic/read_generic_setup.h).
// One short name per setting keeps the movement code readable.
#pragma once

#include "generic/read_generic_setup.h"
#include "generic/variable_table.h"

inline int MergeLimit() { return Settings().penUpMergeLimit; }  // plotter units per axis
inline int MaxCurveMoves() { return Settings().maxCurveMoves; }
inline bool SwapAxis() { return Settings().swapAxis != 0; }
inline bool ZMoveUpDn() { return Settings().zMoveUpDn != 0; }
inline bool ClipNegative() { return Settings().clipNegative != 0; }
inline bool XYMoveAbs() { return Settings().xyMoveAbs != 0; }
inline bool ZMoveAbs() { return Settings().zMoveAbs != 0; }
inline bool DownNeg() { return Settings().downNeg != 0; }
inline bool ArcAbs() { return Settings().arcAbs != 0; }
inline bool AbsArcEndPoint() { return Settings().absArcEndPoint != 0; }
inline bool AbsArcCenter() { return Settings().absArcCenter != 0; }
inline int ArcAngleMult() { return Settings().arcAngleMult; }
inline bool MoveAfterArc() { return Settings().moveAfterArc != 0; }
inline bool DimensionMode() { return Settings().dimensionMode != 0; }
inline int ZRes() { return Settings().zRes; }  // Z units per inch
inline bool SendPauses() { return Settings().sendPauses != 0; }
inline int DisplayPauses() { return Settings().displayPauses; }
inline bool SendInitBefore() { return Settings().sendInitBefore != 0; }
inline bool SendLastMove() { return Settings().sendLastMove != 0; }
inline int FeedOnMoveLine() { return Settings().feedOnMoveLine; }
inline bool NeedToolAtStart() { return Settings().needToolAtStart != 0; }

// Zero-based index of the variable that carries a motion parameter, or
// kNoVariable.
inline int BoundVariableIndex(VariableKind kind) {
  const GenericSettings& g = Settings();
  switch (kind) {
    case kVariableXYSpeed: return g.xySpeedVariable;
    case kVariableZSpeed: return g.zSpeedVariable;
    case kVariableWSpeed: return g.wSpeedVariable;
    case kVariableDwell: return g.dwellVariable;
    case kVariableTurret: return g.turretVariable;
    case kVariableThickness: return g.thicknessVariable;
    default: return kNoVariable;
  }
}
