// The desktop window's canvas: from opening a design to its first full
// paint (the job's preview through the pipeline, then the paint), and a
// repaint at the fit and at ten times the fit, for designs of 10^5 and
// 10^6 line segments, headless (the window system's paint log) or with
// --gui on Qt's offscreen platform.
//   bench_desktop BASE_DIR [--gui]
// BASE_DIR is a base directory (the example base will do); the designs are
// written to a temporary folder, nothing in the base is changed.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "apps/tesout/desktop_canvas.h"
#include "host/substitute/substitute_host.h"
#include "pipeline/job_preview.h"
#include "pipeline/plot_job.h"
#include "platform/ui/backend.h"
#include "platform/ui/backend_choice.h"
#include "platform/ui/window.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// A zigzag of segments lines filling a 50 x 50 cm square.
std::string WriteDesign(long segments) {
  std::string path = "/tmp/bench_desktop_" + std::to_string(getpid()) + "_" + std::to_string(segments) + ".tsd";
  std::FILE* f = std::fopen(path.c_str(), "w");
  std::fprintf(f, "units cm\nmove 0 0\n");
  long rows = 1000;
  for (long i = 0; i < segments; ++i) {
    double x = (i % rows) * 50.0 / rows, y = (i / rows) * 50.0 / (segments / rows + 1) + ((i % 2) ? 0.02 : 0);
    std::fprintf(f, "line %.4f %.4f\n", x, y);
  }
  std::fclose(f);
  return path;
}

void Measure(const std::string& base, long segments) {
  std::string design = WriteDesign(segments);
  PlotOptions options;
  options.base_dir = base;
  options.device = 0;
  options.design = design;
  JobPreview preview;
  desktop::CanvasState state;
  std::string error;
  auto start = std::chrono::steady_clock::now();
  if (PreviewOnOpenHost(options, &preview, &error) != 0) {
    std::fprintf(stderr, "bench_desktop: %s\n", error.c_str());
    std::exit(1);
  }
  state.preview = &preview;
  HWND canvas = desktop::CreateCanvas(substitute::MainWindow(), &state);
  substitute::SetFrameContent(canvas);
  ui::UpdateWindow(canvas);
  double open = Seconds(start);
  start = std::chrono::steady_clock::now();
  ui::InvalidateRect(canvas, nullptr, true);
  ui::UpdateWindow(canvas);
  double fit = Seconds(start);
  desktop::ZoomCanvas(canvas, 10);
  start = std::chrono::steady_clock::now();
  ui::UpdateWindow(canvas);
  double zoomed = Seconds(start);
  std::printf("%8ld segments: open to first paint %8.1f ms, repaint at fit %7.1f ms, at 10x %7.1f ms\n",
              static_cast<long>(preview.Segments()), open * 1e3, fit * 1e3, zoomed * 1e3);
  substitute::SetFrameContent(nullptr);
  ui::DestroyWindow(canvas);
  std::remove(design.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_desktop BASE_DIR [--gui]\n");
    return 2;
  }
  std::string error;
  if (argc > 2 && std::strcmp(argv[2], "--gui") == 0) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ui::Backend* gui = ui::LoadGuiBackend(&error);
    if (gui == nullptr) {
      std::fprintf(stderr, "bench_desktop: %s\n", error.c_str());
      return 1;
    }
    ui::SetBackend(gui);
  }
  if (TesHostOpen(argv[1]) == 0) {
    std::fprintf(stderr, "bench_desktop: %s: not a base directory\n", argv[1]);
    return 1;
  }
  std::printf("desktop canvas (%s)\n", ui::CurrentBackend().Name());
  for (long segments : {100000L, 1000000L}) Measure(argv[1], segments);
  TesHostClose();
  return 0;
}
