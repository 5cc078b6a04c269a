// Inputs of the whole-job benchmarks:
//   bench_design design LINES PATH   a design of LINES line segments (a
//                                    move before every ten), in cm
//   bench_design base DIR            a base directory with the bench devices
//                                    (0 HPGL, 1 G-code), output into DIR/out
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/bench_devices.h"
#include "bench/library_job.h"
#include "bench/number_format.h"
#include "bench/segments.h"

namespace {

int Usage() {
  std::fputs("usage: bench_design design LINES PATH\n       bench_design base DIR\n", stderr);
  return 2;
}

// Streams the design, so that its length costs no memory here either.
int WriteDesign(unsigned long long lines, const char* path) {
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "bench_design: %s: %s\n", path, std::strerror(errno));
    return 1;
  }
  std::fprintf(out, "# bench design: %llu lines in polylines of %d\nunits cm\n", lines, kLinesPerPolyline);
  SegmentSource source;
  unsigned long long polylines = (lines + kLinesPerPolyline - 1) / kLinesPerPolyline;
  for (unsigned long long i = 0; i < polylines * (kLinesPerPolyline + 1); ++i) {
    Primitive p = source.Next();
    // Coordinates are whole thousandths of a cm: three decimals are exact.
    char line[64];
    char* at = AppendText(line, p.move ? "move " : "line ");
    at = AppendFixed(at, static_cast<int32_t>(p.x * 1000 + (p.x >= 0 ? 0.5 : -0.5)), 3);
    *at++ = ' ';
    at = AppendFixed(at, static_cast<int32_t>(p.y * 1000 + (p.y >= 0 ? 0.5 : -0.5)), 3);
    *at++ = '\n';
    std::fwrite(line, 1, static_cast<std::size_t>(at - line), out);
  }
  if (std::fclose(out) != 0) {
    std::fprintf(stderr, "bench_design: %s: write failed\n", path);
    return 1;
  }
  return 0;
}

int WriteBase(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir + "/out", ec);
  int count = 0;
  const BenchDevice* const* devices = BenchDevices(&count);
  bool ok = WriteFileBytes(dir + "/tesmira5.ini", ApplicationIniText(count));
  for (int d = 0; d < count; ++d) {
    ok = ok && WriteFileBytes(dir + "/device" + std::to_string(d) + ".ini",
                              DeviceIniText(*devices[d], dir + "/out", devices[d]->key, "out"));
  }
  if (!ok) std::fprintf(stderr, "bench_design: cannot write the base directory %s\n", dir.c_str());
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "design") == 0) {
    char* end = nullptr;
    unsigned long long lines = std::strtoull(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || lines == 0) return Usage();
    return WriteDesign(lines, argv[3]);
  }
  if (argc == 3 && std::strcmp(argv[1], "base") == 0) return WriteBase(argv[2]);
  return Usage();
}
