// A driver library that implements several slots, among them undecorated
// names (LoadPenData), shared ones and a double-variant name.
#include <cstdint>
#include <cstring>

#define DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

// Fills the pen data block's page words with a recognisable pattern.
DRIVER_EXPORT int LoadPenData(int32_t* block) {
  block[0] = 11;
  block[1] = 22;
  block[2] = 33;
  return 5;
}

// Encodes its four arguments, so a test sees that they arrived in order.
DRIVER_EXPORT int GetDriverVersion(int32_t a, int32_t b, int32_t c, int32_t d) {
  return 1000 * a + 100 * b + 10 * c + d;
}

DRIVER_EXPORT int PlotLineTo(double* x, double* y) { return static_cast<int>(*x * 10 + *y); }
DRIVER_EXPORT int PlotLineToDbl(double* x, double* y) { return static_cast<int>(*x * 100 + *y); }
DRIVER_EXPORT int MovePlotterDbl(double dx, double dy, int32_t z, int32_t pen) {
  return 9000 + static_cast<int>(dx) + 10 * static_cast<int>(dy) + 100 * z + 1000 * pen;
}
DRIVER_EXPORT int ShowThird_PartyDialog() { return 29; }
