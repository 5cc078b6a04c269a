// Start-up of a command: `tesout plot` of a tiny design into a file (made
// beside it, flushed and renamed, as every plot does) and into /dev/null
// (written as it stands), against a program that does nothing, exec'd in
// turns in the same run so that a load that comes and goes slows all alike.
// Prints the median wall time of each (ms), the medians of the rounds'
// ratios, and the shared libraries a plain plot loads (from the dynamic
// loader's own list).
//   bench_startup TESOUT MINIMAL BASE DIR [ROUNDS]
// BASE is a base directory (bench_design base BASE); DIR a scratch folder.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs argv with stdout and stderr sent to null; wall time in ms, or -1.
double TimedRun(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto started = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  std::size_t n = v.size();
  return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The shared objects the dynamic loader opened for one run of args.
int LoadedLibraries(const std::vector<std::string>& args, const std::string& log, std::string* names) {
  std::string command = "LD_DEBUG=files LD_DEBUG_OUTPUT='" + log + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  command += " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return -1;
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(log).parent_path())) {
    if (entry.path().filename().string().rfind(std::filesystem::path(log).filename().string(), 0) != 0) continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::size_t at = line.find("file=");
      if (at == std::string::npos || line.find("[0];  needed by") == std::string::npos) continue;
      std::string name = line.substr(at + 5, line.find(' ', at) - at - 5);
      if (names->find(name) != std::string::npos) continue;
      *names += (names->empty() ? "" : " ") + name;
      ++count;
    }
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fputs("usage: bench_startup TESOUT MINIMAL BASE DIR [ROUNDS]\n", stderr);
    return 2;
  }
  std::string tesout = argv[1], minimal = argv[2], base = argv[3], dir = argv[4];
  int rounds = argc > 5 ? std::atoi(argv[5]) : 100;
  std::filesystem::create_directories(dir + "/logs");
  std::ofstream(dir + "/tiny.tsd") << "units cm\nmove 0 0\nline 1 1\nline 2 0\n";
  std::vector<std::string> plot = {tesout, "plot", "--base", base, "--device", "0",
                                   "--output", dir + "/tiny.out", dir + "/tiny.tsd"};
  std::vector<std::string> plot_null = plot;
  plot_null[7] = "/dev/null";
  std::vector<double> plots, nulls, floors, ratios, null_ratios;
  for (int r = 0; r < rounds; ++r) {
    double p = TimedRun(plot), n = TimedRun(plot_null), f = TimedRun({minimal});
    if (p < 0 || n < 0 || f < 0) {
      std::fprintf(stderr, "bench_startup: %s could not run\n", f < 0 ? minimal.c_str() : "tesout plot");
      return 1;
    }
    plots.push_back(p);
    nulls.push_back(n);
    floors.push_back(f);
    ratios.push_back(p / f);
    null_ratios.push_back(n / f);
  }
  std::string names;
  int libraries = LoadedLibraries(plot, dir + "/logs/ld", &names);
  std::printf("| tesout plot, tiny design, into a file | %.2f ms | minimal program %.2f ms | ratio %.1f |"
              " %d shared libraries |\n",
              Median(plots), Median(floors), Median(ratios), libraries);
  std::printf("| tesout plot, tiny design, into /dev/null | %.2f ms | minimal program %.2f ms | ratio %.1f | |\n",
              Median(nulls), Median(floors), Median(null_ratios));
  std::printf("libraries: %s\n", names.c_str());
  return 0;
}
