#include "setup/plotter_query.h"

#include "tesout/job.h"

int QueryPlotter(int port, int query, void* out) {
  if (out == nullptr) return 0;
  return GetPlotterData(port, query, out);
}
