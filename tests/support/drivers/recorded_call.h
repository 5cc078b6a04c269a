// What the recording driver library saw: one entry per slot call, in order.
#pragma once

#include <cstdint>

#include "tesout/arc_record.h"

enum class RecordedSlot : int32_t {
  MovePlotterlong, MovePlotterDbl, SendArc, SendArcDbl, Move3d, Move3dDbl, TileSize, TilePlotter, TestTile,
};

struct RecordedCall {
  RecordedSlot slot;
  double v[4];         // the slot's numeric arguments in order (integers widened)
  ArcRecord arc;       // SendArc: the record as received
  ArcRecordDbl arcDbl; // SendArcDbl: the record as received
};

// Exported by the recording driver (C linkage, looked up with dlsym).
extern "C" {
typedef int (*RecorderCountFn)(void);
typedef const RecordedCall* (*RecorderCallsFn)(void);
typedef void (*RecorderClearFn)(void);
// Result of the TileSize slot; when not 0 the slot also adds 1 to each size.
typedef void (*RecorderSetTileSizeResultFn)(int result);
}
