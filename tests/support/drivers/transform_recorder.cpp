// A device driver library that records every movement, arc, 3-D and tile
// slot call it receives, so tests can see exactly what reached the driver.
#include <cstring>

#include "support/drivers/recorded_call.h"

namespace {

constexpr int kCapacity = 1 << 16;
RecordedCall calls[kCapacity];
int count = 0;
int tileSizeResult = 0;

// Stores one call and returns its entry so that the arc slots can attach their record. Once 65536
// entries are used, further calls share one spare entry outside the array, so count stops there
// and the recorded calls remain intact.
RecordedCall& Add(RecordedSlot slot, double a, double b, double c, double d) {
  static RecordedCall overflow;
  RecordedCall& call = count < kCapacity ? calls[count++] : overflow;
  // RecorderClear only resets count, so a reused entry still holds old values, including an arc,
  // until it is zeroed here.
  std::memset(&call, 0, sizeof call);
  call.slot = slot;
  call.v[0] = a;
  call.v[1] = b;
  call.v[2] = c;
  call.v[3] = d;
  return call;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int RecorderCount(void) { return count; }
// Points at the static array itself; only the first RecorderCount() entries belong to the current
// recording.
__attribute__((visibility("default"))) const RecordedCall* RecorderCalls(void) { return calls; }
__attribute__((visibility("default"))) void RecorderClear(void) { count = 0; }
__attribute__((visibility("default"))) void RecorderSetTileSizeResult(int result) { tileSizeResult = result; }

__attribute__((visibility("default"))) int MovePlotterlong(int32_t dx, int32_t dy, int32_t z, int32_t pen) {
  Add(RecordedSlot::MovePlotterlong, dx, dy, z, pen);
  return 1;
}
__attribute__((visibility("default"))) int MovePlotterDbl(double dx, double dy, int32_t z, int32_t pen) {
  Add(RecordedSlot::MovePlotterDbl, dx, dy, z, pen);
  return 1;
}
__attribute__((visibility("default"))) int SendArc(ArcRecord* arc, int32_t value) {
  // The record is copied, so the entry keeps its contents after the caller's arc is gone; value
  // goes to v[0].
  Add(RecordedSlot::SendArc, value, 0, 0, 0).arc = *arc;
  return 1;
}
__attribute__((visibility("default"))) int SendArcDbl(ArcRecordDbl* arc, int32_t value) {
  Add(RecordedSlot::SendArcDbl, value, 0, 0, 0).arcDbl = *arc;
  return 1;
}
__attribute__((visibility("default"))) int Move3d(int32_t dx, int32_t dy, int32_t dz, int32_t w) {
  Add(RecordedSlot::Move3d, dx, dy, dz, w);
  return 1;
}
__attribute__((visibility("default"))) int Move3dDbl(double dx, double dy, double dz, double w) {
  Add(RecordedSlot::Move3dDbl, dx, dy, dz, w);
  return 1;
}
__attribute__((visibility("default"))) int TileSize(int32_t* sizes) {
  // Recorded before the sizes change. With a result of 2 and sizes 10, 20, 30, the entry shows 10,
  // 20, 30 and the caller gets back 11, 21, 31.
  Add(RecordedSlot::TileSize, sizes[0], sizes[1], sizes[2], 0);
  if (tileSizeResult != 0) {
    for (int i = 0; i < 3; ++i) sizes[i] += 1;
  }
  return tileSizeResult;
}
__attribute__((visibility("default"))) int tile_plotter(int32_t advance) {
  Add(RecordedSlot::TilePlotter, advance, 0, 0, 0);
  return 7;
}
__attribute__((visibility("default"))) int test_tile(int32_t value) {
  Add(RecordedSlot::TestTile, value, 0, 0, 0);
  return 9;
}

}  // extern "C"
