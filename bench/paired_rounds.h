// The ratios that count, measured so that a busy machine disturbs them as
// little as it can: the library and both baselines take turns on the same
// batch of primitives, round after round, each batch timed in the thread's
// CPU time (user and system), and each ratio is the median of the rounds'
// ratios. A load that comes and goes then slows all three in the same round.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "bench/bench_devices.h"
#include "bench/library_job.h"
#include "bench/segments.h"

struct PairedFigures {
  double library_ns = 0;   // median time per primitive, ns
  double snprintf_ns = 0;
  double floor_ns = 0;
  double vs_snprintf = 0;  // median over the rounds of library ÷ snprintf
  double vs_floor = 0;     // median over the rounds of library ÷ floor
};

// Runs `rounds` rounds of the batch through a library job with `output` in
// scratch directory `dir` and through both baselines. False with *error set
// when a job cannot run.
bool MeasurePaired(const BenchDevice& device, JobOutput output, const std::vector<Primitive>& batch, int rounds,
                   const std::string& dir, PairedFigures* figures, std::string* error);
