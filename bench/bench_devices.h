// The two devices of the benchmarks, described twice: as the device ini the
// library reads, and as the command shape the baselines write by hand. Both
// descriptions must give the same bytes; the benchmark checks that they do.
#pragma once

#include <string>

struct BenchDevice {
  const char* key;            // short name in benchmark names and file names
  const char* plotter_name;   // [Setup] "plottername"
  int resolution;             // plotter units per inch ([setup] "page", third value)
  const char* page;           // [setup] "page"
  const char* generic;        // [Generic] lines (templates, Term, PreLine)
  // The command shape of a move: label, then prefix, X, middle, Y, end.
  const char* label_format;   // printf form of the line label, "" for none
  int label_start;            // first line number
  int label_increment;
  const char* up_prefix;      // before X of a pen-up move
  const char* down_prefix;    // before X of a pen-down move
  const char* middle;         // between X and Y
  const char* end;            // after Y, the terminator included
  int decimals;               // digits after the point; values are plotter units / 10^decimals
};

// HPGL: «PD%.0lf,%.0lf;», plotter units at 1016 per inch.
const BenchDevice& HpglDevice();
// G-code: «G1 X%.3lf Y%.3lf» in inches, lines numbered «N%d ».
const BenchDevice& GcodeDevice();
// Both, HPGL first.
const BenchDevice* const* BenchDevices(int* count);

// The device ini: generic driver, absolute moves, pen-up buffering, output
// to the file <output_dir>/<file_name>.<extension> without a dialog.
std::string DeviceIniText(const BenchDevice& device, const std::string& output_dir, const std::string& file_name,
                          const std::string& extension);

// An application ini installing `count` devices as device<n>.ini.
std::string ApplicationIniText(int count);

// Plotter units of a world coordinate, as the library's integer transform
// computes them with the origin at 0: ⌊cm × 393.7 × resolution × 0.001 + 0.5⌋.
int PlotterUnits(double cm, int resolution);
