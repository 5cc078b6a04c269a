// Inputs of the whole-job benchmarks:
//   bench_design design LINES PATH   a design of LINES line segments (a
//                                    move before every ten), in cm
//   bench_design base DIR            a base directory with the bench devices
//                                    (0 HPGL, 1 G-code), output into DIR/out
//   bench_design formats LINES DIR   the same design as DIR/design.svg,
//                                    design.dxf and design.ps (one path or
//                                    polyline per ten lines), for the peers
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
  std::fputs("usage: bench_design design LINES PATH\n       bench_design base DIR\n"
             "       bench_design formats LINES DIR\n", stderr);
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

// The design's polylines in the other programs' formats: an SVG and a
// DXF in cm, a PostScript page in points.
int WriteFormats(unsigned long long lines, const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  std::FILE* svg = std::fopen((dir + "/design.svg").c_str(), "w");
  std::FILE* dxf = std::fopen((dir + "/design.dxf").c_str(), "w");
  std::FILE* ps = std::fopen((dir + "/design.ps").c_str(), "w");
  if (svg == nullptr || dxf == nullptr || ps == nullptr) {
    std::fprintf(stderr, "bench_design: cannot write the designs in %s\n", dir.c_str());
    return 1;
  }
  constexpr double kPoints = 72 / 2.54;  // per cm
  std::fputs("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"42cm\" height=\"30cm\" viewBox=\"0 0 42 30\">\n"
             "<g style=\"fill:none;stroke:#000000;stroke-width:0.02\">\n", svg);
  std::fputs("0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n5\n9\n$MEASUREMENT\n70\n1\n0\nENDSEC\n0\nSECTION\n2\n"
             "ENTITIES\n", dxf);
  std::fputs("%!PS-Adobe-3.0\n%%BoundingBox: 0 0 1191 842\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n"
             "0.5 setlinewidth\n", ps);
  SegmentSource source;
  unsigned long long polylines = (lines + kLinesPerPolyline - 1) / kLinesPerPolyline;
  for (unsigned long long i = 0; i < polylines; ++i) {
    for (int k = 0; k <= kLinesPerPolyline; ++k) {
      Primitive p = source.Next();
      if (k == 0) {
        std::fprintf(svg, "<path d=\"M%.3f %.3f", p.x, 30 - p.y);
        std::fprintf(dxf, "0\nLWPOLYLINE\n8\n0\n90\n%d\n70\n0\n10\n%.3f\n20\n%.3f\n", kLinesPerPolyline + 1, p.x, p.y);
        std::fprintf(ps, "newpath %.2f %.2f moveto\n", p.x * kPoints, p.y * kPoints);
      } else {
        std::fprintf(svg, " L%.3f %.3f", p.x, 30 - p.y);
        std::fprintf(dxf, "10\n%.3f\n20\n%.3f\n", p.x, p.y);
        std::fprintf(ps, "%.2f %.2f lineto\n", p.x * kPoints, p.y * kPoints);
      }
    }
    std::fputs("\"/>\n", svg);
    std::fputs("stroke\n", ps);
  }
  std::fputs("</g>\n</svg>\n", svg);
  std::fputs("0\nENDSEC\n0\nEOF\n", dxf);
  std::fputs("showpage\n%%EOF\n", ps);
  bool ok = std::fclose(svg) == 0;
  ok = std::fclose(dxf) == 0 && ok;
  ok = std::fclose(ps) == 0 && ok;
  if (!ok) std::fprintf(stderr, "bench_design: write failed in %s\n", dir.c_str());
  return ok ? 0 : 1;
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
  if (argc == 4 && std::strcmp(argv[1], "formats") == 0) {
    char* end = nullptr;
    unsigned long long lines = std::strtoull(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || lines == 0) return Usage();
    return WriteFormats(lines, argv[3]);
  }
  return Usage();
}
