// The desktop window's canvas: from opening a design to its first full
// paint (the job's preview through the pipeline, then the paint); a repaint
// of the same view (the window keeps what it shows), a redraw at the fit
// after the preview was made again, and a redraw at ten times the fit, for
// designs of 10^5 and 10^6 line segments (medians of the rounds), headless
// (the window system's paint log) or with --gui on Qt's offscreen platform.
// Prints one table row per design.
//   bench_desktop BASE_DIR [--gui] [--sizes N,N...] [--rounds R]
// BASE_DIR is a base directory (the example base will do); the designs are
// written to a temporary folder, nothing in the base is changed.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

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

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// One paint of the canvas as the window makes it (and shows it), ms.
double PaintMs(HWND canvas) {
  auto start = std::chrono::steady_clock::now();
  ui::UpdateWindow(canvas);
  ui::CurrentBackend().PumpRound();
  return Seconds(start) * 1e3;
}

void Measure(const std::string& base, long segments, int rounds) {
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
  PaintMs(canvas);
  double open = Seconds(start) * 1e3;
  std::vector<double> same, fit, zoomed;
  for (int r = 0; r < rounds; ++r) {
    ui::InvalidateRect(canvas, nullptr, true);  // nothing changed: what the window shows stays
    same.push_back(PaintMs(canvas));
    ++state.revision;  // as when the job's preview is made again
    ui::InvalidateRect(canvas, nullptr, true);
    fit.push_back(PaintMs(canvas));
    desktop::ZoomCanvas(canvas, 10);
    zoomed.push_back(PaintMs(canvas));
    desktop::FitCanvas(canvas);
    PaintMs(canvas);
  }
  std::printf("| %s | %ld | %.1f | %.2f | %.1f | %.1f |\n", ui::CurrentBackend().Name(),
              static_cast<long>(preview.Segments()), open, Median(same), Median(fit), Median(zoomed));
  substitute::SetFrameContent(nullptr);
  ui::DestroyWindow(canvas);
  std::remove(design.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_desktop BASE_DIR [--gui] [--sizes N,N...] [--rounds R]\n");
    return 2;
  }
  std::string error;
  std::vector<long> sizes = {100000, 1000000};
  int rounds = 5;
  bool gui = false;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gui") == 0) {
      gui = true;
    } else if (std::strcmp(argv[i], "--sizes") == 0 && i + 1 < argc) {
      sizes.clear();
      for (const char* p = argv[++i]; *p != '\0';) {
        char* end = nullptr;
        sizes.push_back(std::strtol(p, &end, 10));
        p = *end == ',' ? end + 1 : end;
      }
    } else if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::max(1, std::atoi(argv[++i]));
    }
  }
  if (gui) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ui::Backend* backend = ui::LoadGuiBackend(&error);
    if (backend == nullptr) {
      std::fprintf(stderr, "bench_desktop: %s\n", error.c_str());
      return 1;
    }
    ui::SetBackend(backend);
  }
  if (TesHostOpen(argv[1]) == 0) {
    std::fprintf(stderr, "bench_desktop: %s: not a base directory\n", argv[1]);
    return 1;
  }
  for (long segments : sizes) Measure(argv[1], segments, rounds);
  TesHostClose();
  if (gui) ui::SetBackend(nullptr);
  return 0;
}
