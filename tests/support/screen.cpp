#include "support/screen.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/ui/backend_choice.h"

extern char** environ;
// LeakSanitizer's check, when the program runs under it.
extern "C" __attribute__((weak)) void __lsan_do_leak_check();

namespace screen {
namespace {

// Runs argv with the extra environment entries; its standard output into
// *output when given. Returns the exit status, -1 when it did not run.
int Run(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env, std::string* output) {
  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    bool replaced = false;
    for (const std::string& x : extra_env) replaced |= entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
    if (!replaced) env_strings.push_back(entry);
  }
  for (const std::string& e : extra_env) env_strings.push_back(e);
  std::vector<char*> env;
  for (std::string& e : env_strings) env.push_back(e.data());
  env.push_back(nullptr);
  std::vector<std::string> args = argv;
  std::vector<char*> arg;
  for (std::string& a : args) arg.push_back(a.data());
  arg.push_back(nullptr);
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  pid_t pid = -1;
  int spawned = posix_spawnp(&pid, arg[0], &actions, nullptr, arg.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[512];
  for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  if (output != nullptr) *output = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

void BeforeQtStarts() {
  if (__lsan_do_leak_check != nullptr) __lsan_do_leak_check();
}

ui::Backend* OffscreenGui(std::string* why) {
  BeforeQtStarts();
  if (!ui::GuiBackendLoaded()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform == nullptr || std::strcmp(platform, "offscreen") != 0) {
    *why = "Qt runs on another platform in this process";
    return nullptr;
  }
  return ui::LoadGuiBackend(why);
}

bool HaveProgram(const char* program) {
  return Run({"sh", "-c", std::string("command -v ") + program + " >/dev/null"}, {}, nullptr) == 0;
}

std::string ScreenMissing() {
  if (ui::GuiBackendLoaded()) return "Qt already runs in this process; run this test alone";
  if (!HaveProgram("Xvfb") || !HaveProgram("xdotool")) return "Xvfb or xdotool missing";
  return "";
}

ui::Backend* GuiOn(const Xvfb& server, std::string* why) {
  setenv("DISPLAY", server.display().c_str(), 1);
  unsetenv("QT_QPA_PLATFORM");
  unsetenv("WAYLAND_DISPLAY");
  BeforeQtStarts();
  return ui::LoadGuiBackend(why);
}

Session StartSession() {
  Session s;
  s.skipped = ScreenMissing();
  if (!s.skipped.empty()) return s;
  s.server = std::make_unique<Xvfb>();
  if (s.server->display().empty()) {
    s.failed = "Xvfb did not start";
    return s;
  }
  s.gui = GuiOn(*s.server, &s.skipped);
  return s;
}

Xvfb::Xvfb() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return;
  // Xvfb writes the display number it took to the descriptor it is given.
  std::string fd = std::to_string(fds[1]);
  std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "800x600x24", "-nolisten", "tcp", "-noreset"};
  std::vector<char*> arg;
  for (std::string& a : args) arg.push_back(a.data());
  arg.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], fds[1]);  // keeps it open across exec
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, arg.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  std::string number;
  char c = 0;
  while (spawned == 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (spawned != 0) pid_ = -1;
  if (number.empty()) return;
  // Ready when a client gets through (a loaded machine may take a while:
  // up to a minute).
  for (int attempt = 0; attempt < 600; ++attempt) {
    if (Run({"xdotool", "getmouselocation"}, {"DISPLAY=:" + number}, nullptr) == 0) {
      display_ = ":" + number;
      return;
    }
    usleep(100 * 1000);
  }
}

Xvfb::~Xvfb() { Stop(); }

void Xvfb::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

std::string Xdotool(const std::string& display, const std::vector<std::string>& arguments) {
  // A window that never appears must not keep the test waiting for ever.
  std::vector<std::string> argv = {"timeout", "60", "xdotool"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::string output;
  if (Run(argv, {"DISPLAY=" + display}, &output) != 0) return "";
  return output.empty() ? "ok" : output;
}

}  // namespace screen

