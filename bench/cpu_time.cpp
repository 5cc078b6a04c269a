// Runs a command and prints what it cost, finer than time(1)'s hundredths:
//   bench_cpu_time [-o FILE] COMMAND [ARG...]
// prints (to FILE, else stderr) one line "wall S cpu S user S system S
// rss KIB": wall and CPU time in seconds with microseconds, CPU time being
// the child's user and system time, and its peak resident memory in KiB.
// The command's output goes where this program's goes. Exits with the
// command's status (127 when it cannot be started).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

double Seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; }

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  const char* report = nullptr;
  if (argc > 2 && std::strcmp(argv[1], "-o") == 0) {
    report = argv[2];
    first = 3;
  }
  if (first >= argc) {
    std::fputs("usage: bench_cpu_time [-o FILE] COMMAND [ARG...]\n", stderr);
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  pid_t child = ::fork();
  if (child < 0) {
    std::perror("bench_cpu_time: fork");
    return 127;
  }
  if (child == 0) {
    ::execvp(argv[first], argv + first);
    std::fprintf(stderr, "bench_cpu_time: %s: %s\n", argv[first], std::strerror(errno));
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  while (::wait4(child, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("bench_cpu_time: wait4");
      return 127;
    }
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::FILE* out = report != nullptr ? std::fopen(report, "w") : stderr;
  if (out == nullptr) {
    std::perror("bench_cpu_time: report");
    return 127;
  }
  double user = Seconds(usage.ru_utime), system = Seconds(usage.ru_stime);
  std::fprintf(out, "wall %.6f cpu %.6f user %.6f system %.6f rss %ld\n", wall, user + system, user, system,
               usage.ru_maxrss);
  if (out != stderr) std::fclose(out);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
