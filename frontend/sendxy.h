// Coordinate output: absolute world positions (mils) through the transform
// to relative moves in plotter units, shaped on the way (matte cutting,
// pounce, vector splitting) and handed to the movement primitives.
//
// Move types: 0, 3 and 4 are lifted moves and go on as 0; 8 goes on as 8
// (never matte-cut, pounced like a cut when pounce is on); any other value
// is a cut and goes on as 1. W (the tangent angle, or 0) travels in the
// movement primitive's third argument.
#pragma once

#include <cstdint>

#include "platform/tes_api.h"

// Integer family: move to world (x, y) mils. Returns the result of the last
// movement primitive called (0 when none was called).
TES_EXPORT int TES_API sendxy(double x, double y, int32_t w, int32_t type);
// Double family: as sendxy without rounding; moves go to DEV_MovePlotterDbl.
TES_EXPORT int TES_API sendxyDbl(double x, double y, int32_t w, int32_t type);
// Works out W when CalculateW is on and moves with the device's family;
// a move of less than one unit with CalculateW on sends nothing and
// returns kNoDirection (−500).
TES_EXPORT int TES_API sendxyNoW(int32_t x, int32_t y, int32_t type);
// Integer family 3-D move to world (x, y, z) mils (DEV_Move3d).
TES_EXPORT int TES_API sendxyz(int32_t x, int32_t y, int32_t z);
// Double family 3-D move (DEV_Move3dDbl).
TES_EXPORT int TES_API sendxyzDbl(double x, double y, double z);

// The tangent angle (W) of a move to world (x, y) mils from the position of
// the integer (dbl false) or double family, the target not rounded;
// kNoDirection when both components are below one unit.
int AngleToward(bool dbl, double x, double y);

// The move type the movement primitives receive for a sendxy type.
int32_t NormalisedMoveType(int32_t type);
