// Reading designs of other programs against reading the text format: the
// same geometry (polylines of ten segments) as a text design, an SVG (each
// path with its own style, in one of three colours, as editors write it)
// and a DXF of 10^5 and 10^6 segments; each read in full (the check's pass) in
// paired rounds, timed in CPU time, the ratio to the text format the median
// of the rounds' ratios; each format's peak memory from a fresh process.
//   bench_formats [--rounds N] [--sizes N,N...] DIR
//   bench_formats read FORMAT-FILE      (the child that one peak comes from)
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pipeline/formats/design_input.h"

namespace {

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// Reads the whole design; the number of commands, -1 on an error.
long ReadAll(const std::string& path) {
  std::string error;
  std::unique_ptr<DesignStream> stream = OpenDesignStream(path, &error);
  if (stream == nullptr) {
    std::fprintf(stderr, "bench_formats: %s\n", error.c_str());
    return -1;
  }
  DesignCommand c;
  long n = 0;
  while (stream->Next(&c)) ++n;
  if (!stream->error().empty()) {
    std::fprintf(stderr, "bench_formats: %s\n", stream->error().c_str());
    return -1;
  }
  return n;
}

// The same points for every format: a walk within 1 m, in cm with 4 decimals.
struct Walk {
  unsigned long state = 12345;
  double x = 50, y = 50;
  void Step() {
    state = state * 6364136223846793005UL + 1442695040888963407UL;
    x = std::clamp(x + static_cast<double>((state >> 33) % 2001) / 1000.0 - 1.0, 0.0, 100.0);
    y = std::clamp(y + static_cast<double>((state >> 13) % 2001) / 1000.0 - 1.0, 0.0, 100.0);
  }
};

void WriteDesigns(long segments, const std::string& dir) {
  std::FILE* tsd = std::fopen((dir + "/design.tsd").c_str(), "w");
  std::FILE* svg = std::fopen((dir + "/design.svg").c_str(), "w");
  std::FILE* dxf = std::fopen((dir + "/design.dxf").c_str(), "w");
  std::fputs("units cm\n", tsd);
  // The SVG's user unit is the centimetre (a 100 cm page), y turned down.
  std::fputs("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100cm\" height=\"100cm\" viewBox=\"0 0 100 100\" "
             "fill=\"none\" stroke=\"black\">\n", svg);
  std::fputs("0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n5\n9\n$MEASUREMENT\n70\n1\n0\nENDSEC\n0\nSECTION\n2\n"
             "ENTITIES\n", dxf);
  Walk walk;
  for (long done = 0; done < segments; done += 10) {
    std::fprintf(tsd, "move %.4f %.4f\n", walk.x, walk.y);
    // Each path styled as editors write it.
    std::fprintf(svg, "<path style=\"fill:none;stroke:#%06lx;stroke-width:0.264583\" d=\"M%.4f %.4f",
                 (done / 10) % 3 * 0x7f0000ul, walk.x, 100 - walk.y);
    std::fprintf(dxf, "0\nLWPOLYLINE\n8\n0\n90\n11\n70\n0\n10\n%.4f\n20\n%.4f\n", walk.x, walk.y);
    for (int i = 0; i < 10; ++i) {
      walk.Step();
      std::fprintf(tsd, "line %.4f %.4f\n", walk.x, walk.y);
      std::fprintf(svg, " L%.4f %.4f", walk.x, 100 - walk.y);
      std::fprintf(dxf, "10\n%.4f\n20\n%.4f\n", walk.x, walk.y);
    }
    std::fputs("\"/>\n", svg);
  }
  std::fputs("</svg>\n", svg);
  std::fputs("0\nENDSEC\n0\nEOF\n", dxf);
  std::fclose(tsd);
  std::fclose(svg);
  std::fclose(dxf);
}

// The high-water mark of this process's own memory (MiB), from the kernel;
// unlike the resource usage a parent sees, it is not shared with the
// process that started this one.
double OwnPeakMegabytes() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (f == nullptr) return -1;
  char line[256];
  double kib = -1;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::atof(line + 6);
  }
  std::fclose(f);
  return kib / 1024;
}

// Peak resident memory (MiB) of a fresh process reading the design.
double PeakMegabytes(const std::string& self, const std::string& path) {
  std::string command = "'" + self + "' read '" + path + "'";
  std::FILE* child = popen(command.c_str(), "r");
  if (child == nullptr) return -1;
  double peak = -1;
  if (std::fscanf(child, "%lf", &peak) != 1) peak = -1;
  return pclose(child) == 0 ? peak : -1;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "read") == 0) {
    if (ReadAll(argv[2]) < 0) return 1;
    std::printf("%.1f\n", OwnPeakMegabytes());
    return 0;
  }
  int rounds = 7;
  std::vector<long> sizes{100000, 1000000};
  std::string dir;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--rounds" && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--sizes" && i + 1 < argc) {
      sizes.clear();
      for (char* s = std::strtok(argv[++i], ","); s != nullptr; s = std::strtok(nullptr, ",")) sizes.push_back(std::atol(s));
    } else {
      dir = a;
    }
  }
  if (dir.empty()) {
    std::fputs("usage: bench_formats [--rounds N] [--sizes N,N...] DIR\n", stderr);
    return 2;
  }
  std::filesystem::create_directories(dir);
  std::string self = std::filesystem::read_symlink("/proc/self/exe");
  std::printf("| format | segments | file MB | read s | ÷ text (≤ 3) | peak RSS MiB |\n|---|---|---|---|---|---|\n");
  for (long n : sizes) {
    WriteDesigns(n, dir);
    const char* formats[] = {"tsd", "svg", "dxf"};
    std::vector<double> seconds[3], ratios[3];
    for (int r = 0; r < rounds; ++r) {
      double text_s = 0;
      for (int f = 0; f < 3; ++f) {
        double t0 = CpuSeconds();
        if (ReadAll(dir + "/design." + formats[f]) < 0) return 1;
        double s = CpuSeconds() - t0;
        if (f == 0) text_s = s;
        seconds[f].push_back(s);
        ratios[f].push_back(s / text_s);
      }
    }
    for (int f = 0; f < 3; ++f) {
      std::string path = dir + "/design." + formats[f];
      std::printf("| %s | %ld | %.1f | %.3f | %.2f | %.1f |\n", formats[f], n,
                  std::filesystem::file_size(path) / 1e6, Median(seconds[f]), Median(ratios[f]),
                  PeakMegabytes(self, path));
    }
  }
  return 0;
}
