// The desktop window's answer while it cuts: a 10^6-line job is cut (to a
// file, the job that opens no abort dialog and leans on the window's own
// pumping), and a timer due every 10 ms measures how late the window gets
// to it: the latency of any event the user causes meanwhile. Headless, or
// with --gui on Qt's offscreen platform.
//   bench_desktop_latency BASE_DIR [--gui]
// BASE_DIR is copied to a temporary folder (the window keeps its recent
// designs there); nothing in it is changed.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/tesout/desktop_band.h"
#include "apps/tesout/desktop_window.h"
#include "host/substitute/substitute_host.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/timer.h"
#include "platform/ui/window.h"
#include "platform/ui/win_constants.h"

namespace {

constexpr uint32_t kTickMs = 10;

struct Samples {
  std::vector<double> late_ms;
  std::chrono::steady_clock::time_point due;
  bool cutting = false;
  double cut_seconds = 0;
} g_samples;

HWND Band() {
  for (HWND child : ui::ChildWindows(substitute::MainWindow())) {
    if (ui::GetDlgItem(child, desktop::kCutId) != nullptr) return child;
  }
  return nullptr;
}

double MsSince(std::chrono::steady_clock::time_point t) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// Every tick while the cut runs: how late it came; then the next one.
intptr_t Tick(HWND, uint32_t, WPARAM, LPARAM) {
  if (!g_samples.cutting) return 0;
  g_samples.late_ms.push_back(std::max(0.0, MsSince(g_samples.due)));
  g_samples.due = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTickMs);
  ui::SetTimer(nullptr, 0, kTickMs, Tick);
  return 0;
}

// The user's Cut, then the window closed.
intptr_t StartCut(HWND, uint32_t, WPARAM, LPARAM) {
  g_samples.cutting = true;
  g_samples.due = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTickMs);
  ui::SetTimer(nullptr, 0, kTickMs, Tick);
  auto start = std::chrono::steady_clock::now();
  ui::SendMessage(Band(), WM_COMMAND, MAKEWPARAM(desktop::kCutId, BN_CLICKED), 0);
  g_samples.cut_seconds = MsSince(start) / 1000;
  g_samples.cutting = false;
  ui::PostMessage(substitute::MainWindow(), WM_CLOSE, 0, 0);
  return 0;
}

std::string WriteDesign(const std::string& dir, long lines) {
  std::string path = dir + "/latency.tsd";
  std::FILE* f = std::fopen(path.c_str(), "w");
  std::fprintf(f, "units cm\nmove 0 0\n");
  for (long i = 0; i < lines; ++i) std::fprintf(f, "line %.3f %.3f\n", (i % 1000) * 0.05, (i / 1000) * 0.05 + (i % 2) * 0.02);
  std::fclose(f);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_desktop_latency BASE_DIR [--gui]\n");
    return 2;
  }
  bool gui = argc > 2 && std::strcmp(argv[2], "--gui") == 0;
  if (gui) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::string dir = "/tmp/bench_latency_" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  std::filesystem::copy(argv[1], dir + "/base", std::filesystem::copy_options::recursive);
  std::string script = dir + "/script.txt";
  std::fclose(std::fopen(script.c_str(), "w"));
  setenv("TESOUT_SCRIPT", script.c_str(), 1);
  DesktopOptions options;
  options.base_dir = dir + "/base";
  options.device = 0;
  options.design = WriteDesign(dir, 1000000);
  options.output = dir + "/out.plt";
  options.ui_mode = gui ? "gui" : "headless";
  ui::SetTimer(nullptr, 0, 0, StartCut);
  std::string error;
  int status = RunDesktop(options, &error);
  std::error_code size_error;
  auto bytes = std::filesystem::file_size(options.output, size_error);
  std::filesystem::remove_all(dir);
  if (status != 0 || g_samples.late_ms.empty()) {
    std::fprintf(stderr, "bench_desktop_latency: %s\n", error.empty() ? "no samples" : error.c_str());
    return 1;
  }
  std::vector<double> late = g_samples.late_ms;
  std::sort(late.begin(), late.end());
  std::printf("desktop latency (%s): 10^6-line cut %.1f s (%llu bytes), %zu ticks, late by median %.1f ms, p99 %.1f ms, max %.1f ms\n",
              gui ? "gui" : "headless", g_samples.cut_seconds, static_cast<unsigned long long>(bytes), late.size(), late[late.size() / 2],
              late[late.size() * 99 / 100], late.back());
  return 0;
}
