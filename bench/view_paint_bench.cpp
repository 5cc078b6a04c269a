// Painting the host's view: a drawing of many lines painted into the view
// window in one pump round, by the headless backend (the paint log only:
// the cost of the window system and the view's layout) and by the GUI
// backend on Qt's offscreen platform (the same plus Qt's drawing), with the
// ratio of the two measured in the same run.
//   bench_view_paint BASE_DIR [ROUNDS]
// BASE_DIR is a base directory (the example base will do); nothing in it
// is changed.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/substitute/substitute_host.h"
#include "host/substitute/view_drawing.h"
#include "platform/ui/backend.h"
#include "platform/ui/backend_choice.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"

namespace {

struct Drawing {
  const char* name;
  int lines;
  bool full_height;  // each line across the whole drawing, else a short step
};

const Drawing kDrawings[] = {{"20000 full-height lines", 20000, true}, {"200000 short lines", 200000, false}};

double Seconds(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// Draws the lines into the view through the host's drawing services, as the
// library does (one polyline each).
void Draw(const TesHostServices& table, const Drawing& d) {
  substitute::ClearViewDrawing();
  for (int i = 0; i < d.lines; ++i) {
    double x = (i % 1000) * 0.03;
    double y0 = d.full_height ? 0 : (i / 1000) * 0.1;
    double y1 = d.full_height ? 20 : y0 + 0.05;
    void* points = nullptr;
    int n = table.flatten_line(x, y0, x + (d.full_height ? 1 : 0.02), y1, &points);
    table.show_linepath(points, n, 0);
    std::free(points);
  }
}

// The median time of one paint of the drawing over rounds.
double PaintSeconds(const TesHostServices& table, const Drawing& d, int rounds) {
  std::vector<double> times;
  for (int r = 0; r < rounds; ++r) {
    Draw(table, d);
    auto t = std::chrono::steady_clock::now();
    ui::UpdateWindow(substitute::ViewWindow());
    ui::CurrentBackend().PumpRound();
    times.push_back(Seconds(t));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: bench_view_paint BASE_DIR [ROUNDS]\n", stderr);
    return 2;
  }
  int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  if (TesHostOpen(argv[1]) != 1) {
    std::fprintf(stderr, "bench_view_paint: %s: no usable base\n", argv[1]);
    return 1;
  }
  TesHostServices table = substitute::InstalledTable();
  ui::ShowWindow(substitute::MainWindow(), SW_SHOW);
  std::vector<double> headless;
  for (const Drawing& d : kDrawings) headless.push_back(PaintSeconds(table, d, rounds));

  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string why;
  ui::Backend* gui = ui::LoadGuiBackend(&why);
  if (gui == nullptr) {
    std::fprintf(stderr, "bench_view_paint: %s\n", why.c_str());
    return 1;
  }
  ui::SetBackend(gui);
  std::printf("| drawing | headless paint | GUI paint (Qt offscreen) | GUI / headless |\n|---|---|---|---|\n");
  for (std::size_t i = 0; i < std::size(kDrawings); ++i) {
    double shown = PaintSeconds(table, kDrawings[i], rounds);
    std::printf("| %s | %.3f s | %.3f s | %.1f |\n", kDrawings[i].name, headless[i], shown, shown / headless[i]);
  }
  ui::SetBackend(nullptr);
  TesHostClose();
  return 0;
}
