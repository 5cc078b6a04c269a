#include "support/example_plot.h"

#include <gtest/gtest.h>

#include "pipeline/plot_job.h"

std::string PlotExampleJob(const TempDir& dir, const ExampleJob& job) {
  const std::string base = dir / "base";
  CopyTree(ExampleBase(), base);
  if (!job.device_ini.empty() && !ReplaceLineStarting(base + "/devices/" + job.device_ini, job.line_start, job.line)) {
    ADD_FAILURE() << job.device_ini << " has no line starting " << job.line_start;
    return "";
  }
  WriteWholeFile(dir / "d.tsd", job.design);
  PlotOptions o;
  o.base_dir = base;
  o.device = job.device;
  o.design = dir / "d.tsd";
  o.output = dir / job.output_name;
  std::string error;
  int status = RunPlot(o, &error);
  if (status != 0) {
    ADD_FAILURE() << "the plot failed: " << error;
    return "";
  }
  return o.output;
}
