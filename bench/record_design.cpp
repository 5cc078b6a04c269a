// Records a design into simfile.sim as the NC output manager does: the
// output channel in recording mode, every command one 360-byte record.
//   bench_record DEVICE DESIGN DIR
// DEVICE is hpgl or gcode; DIR is a scratch base directory (the recording
// file is left there). Prints records, seconds and records per second.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "pipeline/design_reader.h"
#include "bench/bench_devices.h"
#include "bench/library_job.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: bench_record hpgl|gcode DESIGN DIR\n", stderr);
    return 2;
  }
  const BenchDevice* device = nullptr;
  int count = 0;
  const BenchDevice* const* devices = BenchDevices(&count);
  for (int d = 0; d < count; ++d) {
    if (std::strcmp(devices[d]->key, argv[1]) == 0) device = devices[d];
  }
  if (device == nullptr) {
    std::fprintf(stderr, "bench_record: unknown device %s\n", argv[1]);
    return 2;
  }
  std::filesystem::create_directories(argv[3]);
  auto started = std::chrono::steady_clock::now();
  DesignReader reader;
  if (!reader.Open(argv[2])) {
    std::fprintf(stderr, "bench_record: %s\n", reader.error().c_str());
    return 1;
  }
  LibraryJob job(*device, argv[3], "record", JobOutput::kRecording);
  if (!job.Start()) {
    std::fprintf(stderr, "bench_record: %s\n", job.error().c_str());
    return 1;
  }
  DesignCommand command;
  long played = 0;
  while (reader.Next(&command)) {
    if (command.op != DesignOp::Move && command.op != DesignOp::Line) continue;  // the bench designs have no others
    job.Play(Primitive{command.op == DesignOp::Move, command.x, command.y});
    ++played;
  }
  bool ok = reader.error().empty();
  if (!ok) std::fprintf(stderr, "bench_record: %s\n", reader.error().c_str());
  ok = job.Finish() && ok;
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  long long records = FileSize(job.OutputPath()) / 360;
  std::printf("primitives %ld records %lld seconds %.3f records_per_s %.0f\n", played, records, seconds,
              seconds > 0 ? records / seconds : 0.0);
  return ok ? 0 : 1;
}
