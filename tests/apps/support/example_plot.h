// A job on a private copy of the example base: one line of a device's ini
// changed (a shorter page for tiles, more copies), a design written beside
// it, plotted into a file.
#pragma once

#include <string>

#include "support/e2e_process.h"

struct ExampleJob {
  int device = 1;                 // 1 the G-code router, 2 the 3-D engraver
  std::string device_ini;         // "gcode_router.ini"; empty: the base as shipped
  std::string line_start;         // the ini line to replace, by its start ("page=")
  std::string line;               // what replaces it
  std::string design;             // the text design
  std::string output_name = "out.nc";
};

// Plots job in dir (the base is dir/base); returns the output file's path,
// or "" with a test failure when the line is missing or the plot fails.
std::string PlotExampleJob(const TempDir& dir, const ExampleJob& job);
