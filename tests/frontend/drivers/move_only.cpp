// A driver library that implements only the movement slot; every other slot
// falls back to the generic driver's default.
#include <cstdint>

// Returns a value no default gives, so a test can tell who answered.
extern "C" __attribute__((visibility("default"))) int MovePlotterlong(int32_t dx, int32_t dy, int32_t z,
                                                                      int32_t pen) {
  return 7000 + dx + 10 * dy + 100 * z + 1000 * pen;
}
