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

#include "tesout/tes_api.h"
#include "tesout/driver.h"

// The tangent angle (W) of a move to world (x, y) mils from the position of
// the integer (dbl false) or double family, the target not rounded;
// kNoDirection when both components are below one unit.
int AngleToward(bool dbl, double x, double y);

// The move type the movement primitives receive for a sendxy type.
int32_t NormalisedMoveType(int32_t type);
