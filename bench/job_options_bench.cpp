// The job options' path work: the nearest sort of 10^3 to 10^5 contours
// (its travel against the design's order and against a plain greedy
// nearest neighbour, measured in the same run), and outside offsets and
// pocket fills of 10^4 letter outlines (a square with a counter). Before
// the benchmarks, two tables: the peak memory of each case (in a child
// process of its own, against the memory its input takes), and Clipper's
// outside offsets against Boost.Geometry's buffer on the example designs
// and the letters (time as a ratio to Clipper's, and how far apart the two
// outlines lie).
//
// usage: bench_job_options [--no-tables] [Google Benchmark options]
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/offset_compare.h"
#include "bench/peak_memory.h"
#include "host/substitute/base_directory.h"
#include "host/substitute/substitute_host.h"
#include "pipeline/design_reader.h"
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

// 10^4 letters on a grid: a 2 cm square with a 0.4 cm counter.
std::vector<JobPath> Letters() {
  std::vector<JobPath> letters;
  for (int k = 0; k < 10000; ++k) {
    letters.push_back(Square((k % 100) * 3.0, (k / 100) * 3.0, 2));
    letters.push_back(Square((k % 100) * 3.0 + 0.8, (k / 100) * 3.0 + 0.8, 0.4));
  }
  return letters;
}

ToolPathSpec LetterSpec(bool pocket) {
  ToolPathSpec spec;
  spec.mode = pocket ? ToolPathMode::Pocket : ToolPathMode::Outside;
  spec.radius_cm = 0.1;
  spec.step_cm = 0.12;
  return spec;
}

void BM_ToolPaths(benchmark::State& state) {
  const std::vector<JobPath> letters = Letters();
  const ToolPathSpec spec = LetterSpec(state.range(0) != 0);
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

// Peak memory of each case, each in a child process.
void PrintPeakMemory() {
  struct Case {
    std::string name;
    std::function<void(const std::function<void()>&)> work;
  };
  std::vector<Case> cases;
  for (std::size_t n : {1000, 10000, 100000}) {
    cases.push_back({"nearest sort, " + std::to_string(n) + " contours", [n](const std::function<void()>& mark) {
                       std::vector<JobPath> paths = Scattered(n);
                       mark();
                       SortPaths(&paths, kSortOn | kSortNearest, {0, 0});
                       benchmark::DoNotOptimize(paths.data());
                     }});
  }
  for (bool pocket : {false, true}) {
    cases.push_back({std::string(pocket ? "pocket" : "outside") + " tool paths, 10^4 letters",
                     [pocket](const std::function<void()>& mark) {
                       std::vector<JobPath> letters = Letters();
                       mark();
                       std::vector<JobPath> out;
                       std::string error;
                       MakeToolPaths(letters, LetterSpec(pocket), &out, &error);
                       benchmark::DoNotOptimize(out.data());
                     }});
  }
  std::printf("== peak memory (getrusage maxrss of a child process per case; input: with the case's input built)\n");
  std::printf("%-36s %12s %12s %12s %8s\n", "case", "input KiB", "peak KiB", "added KiB", "peak/input");
  for (const Case& c : cases) {
    PeakMemory m = MeasurePeak(c.work);
    if (!m.ok) {
      std::printf("%-36s %12s\n", c.name.c_str(), "failed");
      continue;
    }
    std::printf("%-36s %12ld %12ld %12ld %8.2f\n", c.name.c_str(), m.input_kib, m.peak_kib, m.peak_kib - m.input_kib,
                static_cast<double>(m.peak_kib) / static_cast<double>(m.input_kib));
  }
  std::fflush(stdout);
}

// Clipper against Boost.Geometry's buffer, outside by a 1/8 inch radius.
void PrintOffsetComparison() {
  constexpr double kRadiusCm = 0.3175;
  constexpr int kRounds = 5;
  std::printf("\n== outside offsets by %.4g mm: Clipper (the job's) against Boost.Geometry buffer, median of %d rounds\n",
              kRadiusCm * 10, kRounds);
  std::printf("%-26s %7s %9s %9s %10s %10s %8s %10s\n", "design", "shapes", "clipper", "boost", "clipper ms", "boost ms",
              "boost/cl", "apart mm");
  auto row = [&](const std::string& name, const std::vector<JobPath>& closed) {
    OffsetComparison c = CompareOffsets(closed, kRadiusCm, kRounds);
    std::printf("%-26s %7zu %9zu %9zu %10.3f %10.3f %8.2f %10.5f\n", name.c_str(), c.shapes, c.clipper_points,
                c.boost_points, c.clipper_ms, c.boost_ms, c.clipper_ms > 0 ? c.boost_ms / c.clipper_ms : 0, c.apart_mm);
  };
  // The example base is open while the designs are read: the nameplate
  // names tools of its tool library.
  const std::string base = std::string(TES_SOURCE_DIR) + "/examples/base";
  const std::string opened = substitute::OpenBaseDirectory(base.c_str());
  if (!opened.empty()) std::printf("(the example base could not be opened: %s)\n", opened.c_str());
  SetLibraryToolResolver(ResolveLibraryTool);
  for (const char* name : {"sign.tsd", "sign.svg", "plaque.tsd", "plaque.dxf", "banner.tsd", "nameplate.tsd"}) {
    JobDesign design;
    std::string error;
    if (!ReadJobDesign(base + "/designs/" + name, &design, &error)) {
      std::printf("%-26s not read: %s\n", name, error.c_str());
      continue;
    }
    std::vector<JobPath> closed = ClosedPaths(design);
    if (closed.empty()) {
      std::printf("%-26s no closed shapes\n", name);
      continue;
    }
    row(name, closed);
  }
  TesHostClose();
  row("10^4 letters", Letters());
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  bool tables = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--no-tables") == 0) {
      tables = false;
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      break;
    }
  }
  if (tables) {
    PrintPeakMemory();
    PrintOffsetComparison();
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
