// Movement primitives: every motion of a job reaches the device through
// these exports, in plotter units. Each does the driver-independent work
// (pen-up buffering, deferred depth and pen changes, curve/line mode, axis
// swap, plunge moves, the buffer pause) and then calls the matching slot of
// the chosen variant. Without an open job moves and arcs are ignored.
#pragma once

#include <cstdint>

#include "tesout/arc_record.h"
#include "tesout/tes_api.h"
#include "tesout/job.h"

// True when the loaded driver can carry out 3-D moves: a driver library's
// own Move3d slot, a Move3d template, or [Setup] "DimensionMode" (long
// variant) with a depth template. Without, DEV_Move3d sends nothing.
bool CanMove3d();

// Sends the pending pen-up move as one pen-up move of the chosen variant
// (when buffering is on and a move is pending).
void FlushPenUpMoves();

// A pen-up move of length zero in the chosen variant: lifts the pen when it
// is down (buffered like any pen-up move).
int LiftPen();

// Switches the device between curve and line mode before a move of `pen`
// (the _SetPlotMode slot); restarts curve mode after "MaxCurveMoves".
void UpdatePlotMode(int pen);

// The buffer pause: when the output channel's byte limit is set and its byte
// counter exceeds it, lifts the pen, sends ToolEnd, pauses (kind 32) and
// sends ToolInit.
void BufferPauseIfFull();
