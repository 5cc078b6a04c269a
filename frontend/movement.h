// Movement primitives: every motion of a job reaches the device through
// these exports, in plotter units. Each does the driver-independent work
// (pen-up buffering, deferred depth and pen changes, curve/line mode, axis
// swap, plunge moves, the buffer pause) and then calls the matching slot of
// the chosen variant. Without an open job moves and arcs are ignored.
#pragma once

#include <cstdint>

#include "tesout/arc_record.h"
#include "tesout/tes_api.h"

// Relative 2-D move (plotter units); pen 0 up (travel), 1 down (draw or
// cut), other values pass through to the slot. Returns the slot's result,
// 1 when the move was buffered, 0 without an open job.
TES_EXPORT int TES_API DEV_MovePlotterlong(int32_t dx, int32_t dy, int32_t z, int32_t pen);
TES_EXPORT int TES_API DEV_MovePlotterDbl(double dx, double dy, int32_t z, int32_t pen);

// Arc from the current position (record offsets in plotter units). Returns
// the slot's result; 0 at once for tool kind 7; `value` without an open job.
TES_EXPORT int TES_API DEV_SendArc(ArcRecord* arc, int32_t value);
TES_EXPORT int TES_API DEV_SendArcDbl(ArcRecordDbl* arc, int32_t value);

// Relative 3-D move (plotter and Z units, w a fourth axis value carried to
// the device). Only in 3-D mode; returns the slot's result, else 0.
TES_EXPORT int TES_API DEV_Move3d(int32_t dx, int32_t dy, int32_t dz, int32_t w);
TES_EXPORT int TES_API DEV_Move3dDbl(double dx, double dy, double dz, double w);

// True when the loaded driver can carry out 3-D moves: a driver library's
// own Move3d slot, a Move3d template, or [Setup] "DimensionMode" (long
// variant) with a depth template. Without, DEV_Move3d sends nothing.
bool CanMove3d();
// The same for programs that drive the library: 1 when a design's 3-D lines
// can be cut on the loaded device, else 0.
TES_EXPORT int TES_API TesCanMove3d(void);

// Makes (x, y) the position and z the Z offset, then calls the Home slot.
// Needs no open job. Returns the slot's result.
TES_EXPORT int TES_API DEV_Home(int32_t x, int32_t y, int32_t z);
TES_EXPORT int TES_API DEV_HomeDbl(double x, double y, double z);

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
