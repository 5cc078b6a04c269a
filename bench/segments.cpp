#include "bench/segments.h"

namespace {

// The drawing stays on a 40 x 28 cm sheet, 1 cm in from its edges.
constexpr int32_t kMinX = 1000, kMaxX = 41000;  // thousandths of a cm
constexpr int32_t kMinY = 1000, kMaxY = 29000;
constexpr int32_t kMinStep = 50, kMaxStep = 800;

}  // namespace

SegmentSource::SegmentSource(uint64_t seed) : state_(seed == 0 ? 1 : seed) {}

uint32_t SegmentSource::Random() {
  state_ ^= state_ << 13;
  state_ ^= state_ >> 7;
  state_ ^= state_ << 17;
  return static_cast<uint32_t>(state_ >> 11);
}

// A step of kMinStep..kMaxStep from `at`, towards whichever side has room.
int32_t SegmentSource::Step(int32_t at, int32_t lo, int32_t hi) {
  int32_t step = kMinStep + static_cast<int32_t>(Random() % (kMaxStep - kMinStep + 1));
  bool up = (Random() & 1) != 0;
  if (up && at + step > hi) up = false;
  if (!up && at - step < lo) up = true;
  return up ? at + step : at - step;
}

Primitive SegmentSource::Next() {
  bool move = in_polyline_ == kLinesPerPolyline;
  if (move) {
    // A jump to anywhere on the sheet, still at least kMinStep along X.
    int32_t x = kMinX + static_cast<int32_t>(Random() % (kMaxX - kMinX + 1));
    if (x - x_ < kMinStep && x_ - x < kMinStep) x = x_ + kMinStep <= kMaxX ? x_ + kMinStep : x_ - kMinStep;
    x_ = x;
    y_ = kMinY + static_cast<int32_t>(Random() % (kMaxY - kMinY + 1));
    in_polyline_ = 0;
  } else {
    x_ = Step(x_, kMinX, kMaxX);
    y_ = Step(y_, kMinY, kMaxY);
    ++in_polyline_;
  }
  return Primitive{move, x_ / 1000.0, y_ / 1000.0};
}

std::vector<Primitive> MakeSegments(std::size_t lines, uint64_t seed) {
  std::size_t polylines = (lines + kLinesPerPolyline - 1) / kLinesPerPolyline;
  std::vector<Primitive> out;
  out.reserve(polylines * (kLinesPerPolyline + 1));
  SegmentSource source(seed);
  for (std::size_t i = 0; i < polylines * (kLinesPerPolyline + 1); ++i) out.push_back(source.Next());
  return out;
}
