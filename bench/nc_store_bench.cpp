// The NC output manager's store on a large recording: opening it (every
// record checked), building every list line, and removing a middle record
// (the crash-safe rewrite beside the file), with time and peak memory.
//   bench_nc_store DIR
// DIR is a base directory holding a recording (bench_record leaves one);
// the recording is changed (one record fewer).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tesout/job.h"
#include "frontend/driver_state.h"
#include "tesout/job_record.h"
#include "generic/plot_resolution.h"
#include "generic/transform.h"
#include "generic/translation_batch.h"
#include "host/substitute/substitute_host.h"
#include "ncmanager/manager_state.h"
#include "ncmanager/nc_manager.h"
#include "ncmanager/store_operations.h"

namespace {

long PeakKib() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

double Since(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: bench_nc_store DIR\n", stderr);
    return 2;
  }
  if (TesHostOpen(argv[1]) != 1 || DEV_Load() == 0) {
    std::fprintf(stderr, "bench_nc_store: %s: no usable base\n", argv[1]);
    return 1;
  }
  JobRecord job{};
  DEV_LoadPenData(&job.pen);
  SetPlotResol(job.pen.resolution, 0, 0, 0);
  ReadJobSetup(job, 0);
  long peak_before = PeakKib();
  auto t = std::chrono::steady_clock::now();
  std::string error;
  if (!OpenManagerOnRecording(&error)) {
    std::fprintf(stderr, "bench_nc_store: %s\n", error.c_str());
    return 1;
  }
  double open_s = Since(t);
  std::size_t count = OpenManager()->store.Count();
  t = std::chrono::steady_clock::now();
  std::size_t bytes = 0;
  int n = 1;
  TranslationBatch batch;  // as a listing translates
  OpenManager()->store.ForEach(0, count, [&](std::size_t, const NcCommandRecord& r) {
    bool numbered = false;
    bytes += ListLineText(r, n, &numbered).size();
    if (numbered) ++n;
    return true;
  });
  double lines_s = Since(t);
  long peak_lines = PeakKib();
  t = std::chrono::steady_clock::now();
  bool removed = RemoveCommand(count / 2);
  double remove_s = Since(t);
  long peak_remove = PeakKib();
  NcCommandRecord inserted{};
  ReadCommand(count / 2, &inserted);
  t = std::chrono::steady_clock::now();
  bool insert_ok = InsertCommandRecord(count / 2, inserted);
  double insert_s = Since(t);
  std::printf("records %zu open_s %.3f list_lines_s %.3f list_bytes %zu remove_middle_s %.3f removed %d "
              "peak_kib_before %ld after_lines %ld after_remove %ld insert_middle_s %.3f inserted %d\n",
              count, open_s, lines_s, bytes, remove_s, removed ? 1 : 0, peak_before, peak_lines, peak_remove, insert_s,
              insert_ok ? 1 : 0);
  CloseManager();
  TesHostClose();
  return removed && insert_ok ? 0 : 1;
}
