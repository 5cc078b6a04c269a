// A driver library that records the slot calls the front end makes, as one
// line each, into a sink the test installs (RecorderSetSink). Slots it does
// not export fall back to the generic defaults.
#include <cstdint>
#include <cstdio>
#include <cstring>

#define DRIVER_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Sink = void (*)(const char*);
Sink g_sink = nullptr;

template <typename... Args>
void Record(const char* format, Args... args) {
  char line[200];
  std::snprintf(line, sizeof line, format, args...);
  if (g_sink) g_sink(line);
}

}  // namespace

DRIVER_EXPORT void RecorderSetSink(Sink sink) { g_sink = sink; }

// The job record by value: 113 words.
struct RecordedJob {
  int32_t words[113];
};

DRIVER_EXPORT int Initial(RecordedJob job) {
  Record("Initial word3=%d word112=%d", job.words[3], job.words[112]);
  return 1;
}
DRIVER_EXPORT int EndJob(int32_t status) {
  Record("EndJob %d", status);
  return 40 + status;
}
DRIVER_EXPORT int MovePlotterlong(int32_t dx, int32_t dy, int32_t z, int32_t pen) {
  Record("Move %d,%d,%d,%d", dx, dy, z, pen);
  return 1;
}
DRIVER_EXPORT int MovePlotterDbl(double dx, double dy, int32_t z, int32_t pen) {
  Record("MoveDbl %g,%g,%d,%d", dx, dy, z, pen);
  return 1;
}
DRIVER_EXPORT int ChangeTool(void* tool, void* speeds, void* material) {
  Record("ChangeTool %d%d%d", tool != nullptr, speeds != nullptr, material != nullptr);
  return 5;
}
DRIVER_EXPORT int ChangePen(int32_t pen, int32_t b) {
  Record("ChangePen %d,%d", pen, b);
  return 1;
}
DRIVER_EXPORT int ChangeDepth(int32_t a, int32_t b, int32_t depth) {
  Record("ChangeDepth %d", depth);
  return 1;
}
DRIVER_EXPORT int SetPlotMode(int32_t mode) {
  Record("SetPlotMode %d", mode);
  return 1;
}
DRIVER_EXPORT int Set3dMode(int32_t mode) {
  Record("Set3dMode %d", mode);
  return 3;
}
