// The job options' path work: the nearest sort of 10^3 to 10^5 contours
// (its travel against the design's order and against a plain greedy
// nearest neighbour, measured in the same run), and outside offsets and
// pocket fills of 10^4 letter outlines (a square with a counter).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "pipeline/job_options/contour_sort.h"
#include "pipeline/job_options/job_settings.h"
#include "pipeline/job_options/tool_path.h"

namespace {

JobPath Square(double x, double y, double side) {
  return LinePath({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}}, 0);
}

// Letters scattered over a sheet: closed squares with counters, and open strokes.
std::vector<JobPath> Scattered(std::size_t n) {
  std::mt19937 random(7);
  double side = std::sqrt(static_cast<double>(n)) * 3;  // cm
  std::uniform_real_distribution<double> at(0, side);
  std::vector<JobPath> paths;
  while (paths.size() < n) {
    double x = at(random), y = at(random);
    if (paths.size() % 3 == 2) {
      paths.push_back(LinePath({{x, y}, {x + 1, y + 0.5}}, 0));
    } else {
      paths.push_back(Square(x, y, 1));
      paths.push_back(Square(x + 0.3, y + 0.3, 0.4));
    }
  }
  paths.resize(n);
  return paths;
}

void BM_NearestSort(benchmark::State& state) {
  const std::vector<JobPath> design = Scattered(static_cast<std::size_t>(state.range(0)));
  double sorted = 0;
  for (auto _ : state) {
    std::vector<JobPath> paths = design;
    SortPaths(&paths, kSortOn | kSortNearest, {0, 0});
    sorted = TravelLength(paths, {0, 0});
    benchmark::DoNotOptimize(paths.data());
  }
  std::vector<JobPath> greedy = design;
  GreedyNearestOrder(&greedy, {0, 0});
  state.counters["to_design_order"] = sorted / TravelLength(design, {0, 0});
  state.counters["to_greedy"] = sorted / TravelLength(greedy, {0, 0});
}
BENCHMARK(BM_NearestSort)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ToolPaths(benchmark::State& state) {
  std::vector<JobPath> letters;
  for (int k = 0; k < 10000; ++k) {
    letters.push_back(Square((k % 100) * 3.0, (k / 100) * 3.0, 2));
    letters.push_back(Square((k % 100) * 3.0 + 0.8, (k / 100) * 3.0 + 0.8, 0.4));
  }
  ToolPathSpec spec;
  spec.mode = state.range(0) == 0 ? ToolPathMode::Outside : ToolPathMode::Pocket;
  spec.radius_cm = 0.1;
  spec.step_cm = 0.12;
  std::size_t out_paths = 0;
  for (auto _ : state) {
    std::vector<JobPath> out;
    std::string error;
    MakeToolPaths(letters, spec, &out, &error);
    out_paths = out.size();
  }
  state.counters["paths"] = static_cast<double>(out_paths);
}
BENCHMARK(BM_ToolPaths)->Arg(0)->Arg(1)->ArgNames({"pocket"})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
