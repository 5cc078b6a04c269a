// Tiling: the operations the host's tiling loop calls per strip and per tile
// of a job larger than the media, and the device's tile commands.
//
// Positions are world coordinates in mils through the transform
// (generic/transform.h); lifted moves and cuts go out with sendxyNoW, so
// CalculateW, pounce, matte cutting and vector splitting apply to them.
// Arguments named "unused" are part of the interface but not read.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"

// The host's strip record: 32-bit fields of which two are read.
inline constexpr int kStripYDistanceField = 5;  // sixth field: Y move after tiling, mils
inline constexpr int kStripEndXField = 7;       // eighth field: far end of the strip, mils

// The machine's present position becomes the new strip's origin.
TES_EXPORT void TES_API StartStrip(int32_t x, int32_t y, int32_t unused1, int32_t unused2, int32_t unused3,
                                   int32_t offsetY, int32_t offsetX);
// Shifts the origin up a column by y − y2 − gap and moves lifted to (x, y).
TES_EXPORT void TES_API MoveUpColumn(int32_t x, int32_t y, int32_t unused1, int32_t y2, int32_t unused2,
                                     int32_t gap);
// Cuts the edges the tile (x1, y1)-(x2, y2) shares with its neighbours
// (flags 1 = cut), rows and columns counted from 0; ends lifted at (x2, y1).
TES_EXPORT void TES_API CutEdges(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t unused, int32_t row,
                                 int32_t column, int32_t rows, int32_t columns, int32_t cutHorizontal,
                                 int32_t cutVertical);
// Moves to the strip's end and advances the media (DEV_tile_plotter) by
// (end X + x extra + advance extra − x) × resolution / 1000 plotter units;
// with [setup] "YMOVE AFTER TILING" 1 also a lifted Y move of the strip's Y
// distance.
TES_EXPORT void TES_API MovetoBotAndTile(const int32_t* strip, int32_t x, int32_t y, int32_t xExtra,
                                         int32_t unused1, int32_t unused2, int32_t resolution, int32_t offsetX,
                                         int32_t offsetY, int32_t advanceExtra);
// A lifted move back by the strip's Y distance, then the position is 0, 0.
TES_EXPORT void TES_API MoveToBottom(const int32_t* strip);
// Adds (dx, dy, dz) plotter units to the NC position.
TES_EXPORT void TES_API SetPlotPoint(double dx, double dy, double dz);

// Converts the tile size record (X, Y, Z sizes in mils, in/out) to plotter
// units and hands it to the driver's _TileSize@4 slot; a non-zero result
// brings the slot's values back into the record. Returns the slot's result
// (0 for the generic driver).
TES_EXPORT int TES_API DEV_TileSize(int32_t* sizes);
// Media advance between strips (plotter units) through the _tile_plotter@4
// slot, after the pending pen-up move. Returns the slot's result.
TES_EXPORT int TES_API DEV_tile_plotter(int32_t advance);
// Test tile (feed) through the _test_tile@4 slot. Returns the slot's result.
TES_EXPORT int TES_API DEV_test_tile(int32_t value);
// Sends the MoveToTile template with a and b: 0 when sent, 1 when the device
// has no MoveToTile template.
TES_EXPORT int TES_API DEV_MoveToTile(int32_t a, int32_t b);

// True when DEV_tile_plotter moves the media: the driver library's own
// _tile_plotter@4 slot, or the generic driver's Tile template. Without it a
// tile can only be cut on media the operator puts in place.
bool HasMediaAdvance();
// The same for programs that drive the library: 1 when the loaded device
// advances its media between tiles, else 0.
TES_EXPORT int TES_API TesHasMediaAdvance(void);

// The last advance handed to DEV_tile_plotter since the library was loaded
// (0 before any); the job end gives it to its templates.
int32_t LastTileAdvance();
