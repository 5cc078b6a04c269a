// The desktop window's answers while it cuts: the window (tesout gui, in
// this process) cuts a design to its device; meanwhile a timer of the
// window system, re-armed every few milliseconds, stands for the user's
// events, and the time from each tick's due moment to its handling is how
// long an event waited for the window. Prints one table row: the design's
// segments, the cut's wall time, the ticks handled, the 99th percentile and
// the longest wait.
//   bench_desktop_latency BASE_DIR DESIGN
// BASE_DIR is a base whose device 0 writes to a file (bench_design base
// makes one). Headless: the scripted user starts it (the ticks go through
// the same queue and pump under either backend).
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "apps/tesout/desktop_band.h"
#include "apps/tesout/desktop_window.h"
#include "host/substitute/substitute_host.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/timer.h"
#include "platform/ui/window.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint32_t kTickMs = 5;

struct Run {
  Clock::time_point due;
  Clock::time_point cut_started, cut_ended;
  bool cutting = false, cut = false;
  std::vector<double> waits_ms;  // of the ticks handled while the job ran
};
Run g_run;

HWND Band() {
  for (HWND child : ui::ChildWindows(substitute::MainWindow())) {
    if (ui::GetDlgItem(child, desktop::kCutId) != nullptr) return child;
  }
  return nullptr;
}

void Arm();

intptr_t Tick(HWND, uint32_t, WPARAM, LPARAM) {
  double waited = std::chrono::duration<double, std::milli>(Clock::now() - g_run.due).count();
  // A tick due before the cut ended waited for the job's pump.
  if (g_run.cutting || (g_run.cut && g_run.due < g_run.cut_ended)) g_run.waits_ms.push_back(std::max(0.0, waited));
  Arm();
  return 0;
}

void Arm() {
  g_run.due = Clock::now() + std::chrono::milliseconds(kTickMs);
  ui::SetTimer(nullptr, 0, kTickMs, Tick);
}

// Presses Cut (the job runs inside, on the window's own pump), then closes
// the window.
intptr_t StartCut(HWND, uint32_t, WPARAM, LPARAM) {
  HWND band = Band();
  if (band == nullptr) return 0;
  g_run.cutting = true;
  g_run.cut_started = Clock::now();
  ui::SendMessage(band, WM_COMMAND, MAKEWPARAM(desktop::kCutId, BN_CLICKED),
                  reinterpret_cast<LPARAM>(ui::GetDlgItem(band, desktop::kCutId)));
  g_run.cut_ended = Clock::now();
  g_run.cutting = false;
  g_run.cut = true;
  ui::PostMessage(substitute::MainWindow(), WM_CLOSE, 0, 0);
  return 0;
}

double Percentile(std::vector<double> v, double share) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<std::size_t>(share * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: bench_desktop_latency BASE_DIR DESIGN\n", stderr);
    return 2;
  }
  // The headless window runs only with a script; an empty one will do.
  std::string script = "/tmp/bench_desktop_latency_" + std::to_string(getpid()) + ".txt";
  if (std::FILE* f = std::fopen(script.c_str(), "w")) std::fclose(f);
  setenv("TESOUT_SCRIPT", script.c_str(), 1);
  DesktopOptions options;
  options.base_dir = argv[1];
  options.design = argv[2];
  options.device = 0;
  options.ui_mode = "headless";
  // The window starts afresh (no timers); the first look of the scripted
  // user at the band starts the ticks and the cut.
  ui::script::Queue(ui::script::Action::Call([] {
                      Arm();
                      ui::SetTimer(nullptr, 0, 20, StartCut);
                    }).In(desktop::kBandTemplate));
  std::string error;
  int status = RunDesktop(options, &error);
  std::remove(script.c_str());
  if (status != 0 || !g_run.cut) {
    std::fprintf(stderr, "bench_desktop_latency: %s\n", !error.empty() ? error.c_str() : "the cut did not start");
    return 1;
  }
  double seconds = std::chrono::duration<double>(g_run.cut_ended - g_run.cut_started).count();
  std::printf("| %.2f | %zu | %.1f | %.1f |\n", seconds,
              g_run.waits_ms.size(), Percentile(g_run.waits_ms, 0.99),
              g_run.waits_ms.empty() ? seconds * 1e3 : Percentile(g_run.waits_ms, 1.0));
  return 0;
}
