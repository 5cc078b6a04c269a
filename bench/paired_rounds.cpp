/*
 * Keeps three jobs open across all the rounds and plays the batch once through each per round,
 * collecting seconds and ratios in vectors. The jobs are finished after the last round, outside
 * the timed spans, and the scratch directory is then deleted. Figures are written only once every
 * job has finished well, so a failed run leaves the caller's struct untouched.
 */
#include "bench/paired_rounds.h"

#include <time.h>

#include <algorithm>
#include <filesystem>

#include "bench/baseline_job.h"

namespace {

double ThreadSeconds() {
  struct timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <typename Job>
double TimeBatch(Job& job, const std::vector<Primitive>& batch) {
  double start = ThreadSeconds();
  job.Play(batch.data(), batch.size());
  return ThreadSeconds() - start;
}

// Sorts its own copy, leaving the caller's round order alone. An even count gives the upper middle
// value: 1, 2, 3, 4 yields 3.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

bool MeasurePaired(const BenchDevice& device, JobOutput output, const std::vector<Primitive>& batch, int rounds,
                   const std::string& dir, PairedFigures* figures, std::string* error) {
  std::filesystem::create_directories(dir);
  LibraryJob library(device, dir, "library", output);
  BaselineJob with_snprintf, with_floor;
  if (!library.Start()) {
    *error = library.error();
    return false;
  }
  if (!with_snprintf.Open(device, BaselineFormatter::kSnprintf, dir + "/snprintf.out") ||
      !with_floor.Open(device, BaselineFormatter::kHandWritten, dir + "/floor.out")) {
    *error = "cannot create the baseline files in " + dir;
    return false;
  }
  std::vector<double> library_s, snprintf_s, floor_s, vs_snprintf, vs_floor;
  for (int r = 0; r < rounds; ++r) {
    double l = TimeBatch(library, batch);
    double s = TimeBatch(with_snprintf, batch);
    double f = TimeBatch(with_floor, batch);
    library_s.push_back(l);
    snprintf_s.push_back(s);
    floor_s.push_back(f);
    // A zero reading from the clock would make the division meaningless, so that round adds no
    // ratio.
    if (s > 0) vs_snprintf.push_back(l / s);
    if (f > 0) vs_floor.push_back(l / f);
  }
  bool ok = library.Finish();
  // Finish stands left of && so that it runs even after an earlier job failed.
  ok = with_snprintf.Finish() && ok;
  ok = with_floor.Finish() && ok;
  std::filesystem::remove_all(dir);
  if (!ok) {
    *error = "a job failed to write its output";
    return false;
  }
  // Seconds per batch to nanoseconds per primitive: 0.002 s over 1000 primitives gives 2000 ns.
  double per_primitive = 1e9 / static_cast<double>(batch.size());
  figures->library_ns = Median(library_s) * per_primitive;
  figures->snprintf_ns = Median(snprintf_s) * per_primitive;
  figures->floor_ns = Median(floor_s) * per_primitive;
  figures->vs_snprintf = Median(vs_snprintf);
  figures->vs_floor = Median(vs_floor);
  return true;
}
