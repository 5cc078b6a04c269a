// The benchmark's drawing: polylines of ten lines each, every one starting
// with a pen-up move, as a deterministic list of world primitives in
// centimetres. The same list feeds the library, the baselines and the
// design files, so all of them describe the same job.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct Primitive {
  bool move;   // true: pen-up move to (x, y); false: line to (x, y)
  double x;    // cm
  double y;    // cm
};

inline constexpr int kLinesPerPolyline = 10;

// Produces the primitives of `lines` line segments (rounded up to whole
// polylines): a move, then ten lines, repeated. Coordinates are whole
// thousandths of a centimetre (k / 1000.0), so a design file written with
// three decimals reads back to the same doubles. Every primitive moves by at
// least 0.05 cm along X, so no move rounds to a zero displacement.
class SegmentSource {
 public:
  explicit SegmentSource(uint64_t seed = 0x5eed);
  Primitive Next();

 private:
  uint32_t Random();                  // xorshift
  int32_t Step(int32_t at, int32_t lo, int32_t hi);  // thousandths of a cm
  uint64_t state_;
  int in_polyline_ = kLinesPerPolyline;  // lines drawn in the current polyline
  int32_t x_ = 1000, y_ = 1000;          // thousandths of a cm
};

// The first `lines` line segments with their moves.
std::vector<Primitive> MakeSegments(std::size_t lines, uint64_t seed = 0x5eed);
