#include "setup/plotter_query.h"

#include "platform/tes_api.h"

// The output layer's query, when it is part of the library (a weak
// reference: its absence is a failed query, not a link error).
extern "C" int TES_API GetPlotterData(int32_t port, int32_t query, void* out) __attribute__((weak));

int QueryPlotter(int port, int query, void* out) {
  if (GetPlotterData == nullptr || out == nullptr) return 0;
  return GetPlotterData(port, query, out);
}
