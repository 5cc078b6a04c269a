// The output path against its floor: line primitives through the generic
// driver into a file, beside two minimal generators that write the same
// bytes (snprintf, and a hand-written number formatter), for each bench
// device; and the same primitives recorded as NC command records. Prints
// Google Benchmark's lines and a table of its figures, then the ratios that
// count from rounds in which library and baselines take turns.
//   bench_output_path [--paired_rounds=N] [Google Benchmark flags]
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/baseline_job.h"
#include "bench/bench_devices.h"
#include "bench/library_job.h"
#include "bench/paired_rounds.h"
#include "bench/segments.h"

namespace {

// Lines per benchmark iteration (with a move before every ten).
constexpr std::size_t kLinesPerIteration = 100000;
// Primitives compared byte for byte before the measurements start.
constexpr std::size_t kCheckedPrimitives = 22000;
// Primitives of one paired round (a thousand polylines).
constexpr std::size_t kPairedBatch = 11000;
// Bytes per record, used to turn the size of a recording into a number of records.
constexpr std::size_t kNcRecordSize = 360;

std::string g_dir;  // scratch directory of this run
// Built on the first call, which comes from the byte checks in main, so the cost of making the
// segments falls outside the timed loops.
const std::vector<Primitive>& Segments() {
  static const std::vector<Primitive> segments = MakeSegments(kLinesPerIteration);
  return segments;
}

// Does not return, so callers go on without a further check after it.
[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "output_path_bench: %s\n", what.c_str());
  std::exit(1);
}

// Line number and text of the first difference of two streams.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  // Searching back from the byte before the difference finds the start of its line, even when the
  // differing byte is itself a newline. If the streams differ at index 11 and the last newline
  // before that is at 6, the line starts at 7.
  std::size_t start = a.rfind('\n', i == 0 ? 0 : i - 1);
  start = start == std::string::npos ? 0 : start + 1;
  long line = 1;
  for (std::size_t k = 0; k < start; ++k) line += a[k] == '\n';
  // The last line may lack a newline; npos minus start is then still more than what remains, and
  // substr takes the rest.
  auto line_at = [start](const std::string& s) { return s.substr(start, s.find('\n', start) - start); };
  return "line " + std::to_string(line) + ": library \"" + line_at(a) + "\", baseline \"" + line_at(b) + "\"";
}

std::string RunBaseline(const BenchDevice& device, BaselineFormatter formatter, const std::string& name) {
  BaselineJob job;
  std::string path = g_dir + "/" + name;
  if (!job.Open(device, formatter, path)) Fail("cannot create " + path);
  // Plays the same leading primitives as RunLibrary, so the two results can be compared.
  // Segments() must hold at least that many, since no bound is checked here.
  job.Play(Segments().data(), kCheckedPrimitives);
  if (!job.Finish()) Fail("cannot write " + path);
  return ReadFileBytes(path);
}

std::string RunLibrary(const BenchDevice& device, JobOutput output, const std::string& name) {
  std::string base = g_dir + "/" + name;
  std::filesystem::create_directories(base);
  LibraryJob job(device, base, "library", output);
  if (!job.Start()) Fail(name + ": " + job.error());
  job.Play(Segments().data(), kCheckedPrimitives);
  // The file is read only after Finish, because the job's last bytes may not be in it before.
  if (!job.Finish()) Fail(name + ": the library job failed");
  std::string bytes = ReadFileBytes(job.OutputPath());
  std::filesystem::remove_all(base);
  // Two empty outputs would compare as equal, so an empty one counts as a failure.
  if (bytes.empty()) Fail(name + ": the library wrote nothing");
  return bytes;
}

// The baselines are only a measure if they write what the library writes,
// on both of its outputs.
void CheckSameBytes(const BenchDevice& device) {
  std::string key = device.key;
  // The library's file output is the reference: the callback output is compared with it first,
  // then each baseline.
  std::string library = RunLibrary(device, JobOutput::kFile, "check-file-" + key);
  if (RunLibrary(device, JobOutput::kCallback, "check-callback-" + key) != library) {
    Fail(key + ": the send callback received other bytes than the output file");
  }
  struct {
    BaselineFormatter formatter;
    const char* name;
  } baselines[] = {{BaselineFormatter::kSnprintf, "snprintf"}, {BaselineFormatter::kHandWritten, "floor"}};
  for (const auto& b : baselines) {
    std::string bytes = RunBaseline(device, b.formatter, key + "-" + b.name + ".check");
    if (bytes != library) {
      Fail(key + ": the " + b.name + " baseline differs from the library at " + FirstDifference(library, bytes));
    }
  }
}

// Google Benchmark derives items_per_second from the item count set here, and TableReporter turns
// that rate back into a time per primitive.
void SetPerPrimitiveCounters(benchmark::State& state, uint64_t allocations) {
  double primitives = static_cast<double>(state.iterations()) * static_cast<double>(Segments().size());
  state.SetItemsProcessed(static_cast<int64_t>(primitives));
  state.counters["allocs_per_prim"] = benchmark::Counter(static_cast<double>(allocations) / primitives);
}

// One job serves all iterations of a run. Opening it and finishing it lie outside the timed loop,
// so the loop measures only the playing of primitives. The directory name holds the output's
// number, such as hpgl-1 for the callback, which keeps the variants apart.
void BM_Library(benchmark::State& state, const BenchDevice* device, JobOutput output) {
  bool recording = output == JobOutput::kRecording;
  std::string base = g_dir + "/" + device->key + "-" + std::to_string(static_cast<int>(output));
  std::filesystem::create_directories(base);
  LibraryJob job(*device, base, "library", output);
  if (!job.Start()) {
    state.SkipWithError(job.error().c_str());
    return;
  }
  // The count is read on both sides of the loop, so allocations made by Start and Finish stay out
  // of the figure.
  uint64_t before = AllocationCount();
  for (auto _ : state) job.Play(Segments().data(), Segments().size());
  uint64_t allocations = AllocationCount() - before;
  if (!job.Finish()) state.SkipWithError("the job failed");
  SetPerPrimitiveCounters(state, allocations);
  if (recording) {
    // Whole division: a file of 36000 bytes counts as 100 records, and a partial record at the end
    // would be dropped.
    long long records = FileSize(job.OutputPath()) / static_cast<long long>(kNcRecordSize);
    state.counters["records"] = benchmark::Counter(static_cast<double>(records));
    // With kIsRate the library divides the value by the run's measured time.
    state.counters["records_per_s"] = benchmark::Counter(static_cast<double>(records), benchmark::Counter::kIsRate);
  } else {
    state.counters["bytes_per_s"] =
        benchmark::Counter(static_cast<double>(FileSize(job.OutputPath())), benchmark::Counter::kIsRate);
  }
  std::filesystem::remove_all(base);
}

void BM_Baseline(benchmark::State& state, const BenchDevice* device, BaselineFormatter formatter) {
  // Both formatters use this same path. That works because benchmarks run one after another, Open
  // truncates the file and each run removes it at the end.
  std::string path = g_dir + "/" + device->key + "-baseline.out";
  BaselineJob job;
  if (!job.Open(*device, formatter, path)) {
    state.SkipWithError("cannot create the baseline file");
    return;
  }
  uint64_t before = AllocationCount();
  for (auto _ : state) job.Play(Segments().data(), Segments().size());
  uint64_t allocations = AllocationCount() - before;
  if (!job.Finish()) state.SkipWithError("cannot write the baseline file");
  SetPerPrimitiveCounters(state, allocations);
  std::filesystem::remove(path);
}

// Keeps every run's time per primitive, for the table at the end; with
// repetitions the table shows the median run.
class TableReporter : public benchmark::ConsoleReporter {
 public:
  // Colour is used only when standard output is a terminal, so redirected output has no escape
  // codes.
  TableReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Repetitions also bring aggregate entries such as the mean; only real runs are kept,
      // because Find works out its own median.
      if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
      auto items = run.counters.find("items_per_second");
      if (items == run.counters.end() || items->second.value <= 0) continue;
      Figures f;
      // A rate of 20 million primitives per second becomes 50 ns each. Runs without a positive
      // rate were passed over above, so this never divides by zero.
      f.ns_per_primitive = 1e9 / items->second.value;
      auto allocs = run.counters.find("allocs_per_prim");
      f.allocs_per_primitive = allocs == run.counters.end() ? 0 : allocs->second.value;
      // Filed under the registered name, such as library/hpgl, which is the key PrintTable puts
      // together again.
      runs_[run.run_name.function_name].push_back(f);
    }
    // The base class still prints every run, including those left out of the table.
    ConsoleReporter::ReportRuns(runs);
  }

  // One row per device and path: the median run's time per primitive and
  // the allocations per primitive.
  void PrintTable() const {
    // The prefixes must match the names given in RegisterBenchmarks; a row whose prefix differs
    // would silently vanish from the table.
    static const struct {
      const char* prefix;
      const char* path;
    } kPaths[] = {
        {"library/", "library, output file"}, {"library_callback/", "library, send callback"},
        {"record/", "library, recording"},    {"snprintf/", "snprintf baseline"},
        {"floor/", "floor (hand-written)"},
    };
    std::printf("\n| device | path | ns/primitive | primitives/s | allocs/primitive |\n");
    std::printf("|---|---|---|---|---|\n");
    int count = 0;
    const BenchDevice* const* devices = BenchDevices(&count);
    for (int d = 0; d < count; ++d) {
      std::string key = devices[d]->key;
      for (const auto& path : kPaths) {
        const Figures* f = Find(path.prefix + key);
        // A benchmark that the command line filtered out, or that failed, has no runs and gets no
        // row.
        if (f == nullptr) continue;
        std::printf("| %s | %s | %.0f | %.0f | %.2f |\n", key.c_str(), path.path, f->ns_per_primitive,
                    1e9 / f->ns_per_primitive, f->allocs_per_primitive);
      }
    }
  }

 private:
  struct Figures {
    double ns_per_primitive = 0;
    double allocs_per_primitive = 0;
  };
  // The median time of a benchmark's runs, with the most allocations seen.
  const Figures* Find(const std::string& name) const {
    // Sorts a copy by time and takes the middle: times 50, 48, 70, 49 and 51 give 50. With an even
    // number of runs it is the upper of the two middle ones.
    auto it = runs_.find(name);
    if (it == runs_.end() || it->second.empty()) return nullptr;
    std::vector<Figures> sorted = it->second;
    std::sort(sorted.begin(), sorted.end(),
              [](const Figures& a, const Figures& b) { return a.ns_per_primitive < b.ns_per_primitive; });
    // The result is stored in a member so that the returned pointer stays valid. Entries of a
    // std::map do not move when others are added; the member is mutable because this method is
    // const.
    Figures& median = medians_[name];
    median = sorted[sorted.size() / 2];
    // The highest allocation count replaces the median run's own, so a run that allocated more is
    // not hidden.
    for (const Figures& f : sorted) median.allocs_per_primitive = std::max(median.allocs_per_primitive, f.allocs_per_primitive);
    return &median;
  }
  std::map<std::string, std::vector<Figures>> runs_;
  mutable std::map<std::string, Figures> medians_;
};

// The ratios, from rounds in which the library and the baselines take turns.
void PrintPairedTable(int rounds) {
  // Copies the leading primitives; Segments() must hold at least kPairedBatch of them, or the end
  // iterator would be out of range.
  std::vector<Primitive> batch(Segments().begin(), Segments().begin() + kPairedBatch);
  std::printf("\nRatios from %d rounds of %zu primitives, library and baselines taking turns (medians):\n\n", rounds,
              batch.size());
  std::printf("| device | library output | library ns | snprintf ns | floor ns | ÷ snprintf | ÷ floor |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  static const struct {
    JobOutput output;
    const char* name;
  } kOutputs[] = {{JobOutput::kFile, "output file"}, {JobOutput::kCallback, "send callback"}};
  int count = 0;
  const BenchDevice* const* devices = BenchDevices(&count);
  for (int d = 0; d < count; ++d) {
    for (const auto& o : kOutputs) {
      PairedFigures f;
      std::string error;
      // Each pair of device and output gets its own directory, so files of different measurements
      // do not mix.
      std::string dir = g_dir + "/paired-" + devices[d]->key + "-" + std::to_string(static_cast<int>(o.output));
      if (!MeasurePaired(*devices[d], o.output, batch, rounds, dir, &f, &error)) Fail(error);
      std::printf("| %s | %s | %.0f | %.0f | %.0f | %.2f | %.2f |\n", devices[d]->key, o.name, f.library_ns,
                  f.snprintf_ns, f.floor_ns, f.vs_snprintf, f.vs_floor);
    }
  }
}

// Takes --paired_rounds=N (default 30; 0 leaves the ratios out) from the arguments.
int TakePairedRounds(int* argc, char** argv) {
  // With the arguments --paired_rounds=5 and --benchmark_filter=x this returns 5, moves the filter
  // to argv[1] and lowers argc from 3 to 2. Text that is not a number gives 0, which turns the
  // ratios off, and the last of several such flags counts.
  int rounds = 30;
  const char kFlag[] = "--paired_rounds=";
  int kept = 1;
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp(argv[i], kFlag, sizeof kFlag - 1) == 0) {
      rounds = std::max(0, std::atoi(argv[i] + sizeof kFlag - 1));
    } else {
      // The write position never passes the read position, so moving arguments forward in place
      // loses none.
      argv[kept++] = argv[i];
    }
  }
  *argc = kept;
  return rounds;
}

void RegisterBenchmarks() {
  int count = 0;
  const BenchDevice* const* devices = BenchDevices(&count);
  for (int d = 0; d < count; ++d) {
    // The benchmarks keep this pointer until they run later, which is sound because the devices
    // are constants that last as long as the program.
    const BenchDevice* device = devices[d];
    std::string key = device->key;
    benchmark::RegisterBenchmark(("library/" + key).c_str(), BM_Library, device, JobOutput::kFile)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("library_callback/" + key).c_str(), BM_Library, device, JobOutput::kCallback)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("snprintf/" + key).c_str(), BM_Baseline, device, BaselineFormatter::kSnprintf)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("floor/" + key).c_str(), BM_Baseline, device, BaselineFormatter::kHandWritten)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("record/" + key).c_str(), BM_Library, device, JobOutput::kRecording)
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before Google Benchmark sees the arguments, since ReportUnrecognizedArguments would
  // reject this flag.
  int paired_rounds = TakePairedRounds(&argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/tesout-bench-XXXXXX";
  // mkdtemp replaces the X letters in place, so pattern holds the real directory name afterwards.
  if (mkdtemp(pattern.data()) == nullptr) Fail("cannot create a scratch directory");
  g_dir = pattern;

  int count = 0;
  const BenchDevice* const* devices = BenchDevices(&count);
  // Runs before any measurement, so a baseline that writes different bytes ends the program before
  // it can print a misleading time.
  for (int d = 0; d < count; ++d) CheckSameBytes(*devices[d]);
  std::printf("baselines write the library's bytes for %zu primitives on every device\n", kCheckedPrimitives);

  RegisterBenchmarks();
  TableReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The reporter has its figures only once all benchmarks have run.
  reporter.PrintTable();
  if (paired_rounds > 0) PrintPairedTable(paired_rounds);
  benchmark::Shutdown();
  // Also clears the baseline files of the byte checks, which RunBaseline leaves in place.
  std::filesystem::remove_all(g_dir);
  return 0;
}
