#include "bench/peak_memory.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

long MaxRssKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // KiB on Linux
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

PeakMemory MeasurePeak(const std::function<void(const std::function<void()>& mark)>& work) {
  PeakMemory result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return result;
  }
  if (child == 0) {
    close(fds[0]);
    long figures[2] = {0, 0};
    work([&figures] { figures[0] = MaxRssKib(); });
    figures[1] = MaxRssKib();
    _exit(WriteAll(fds[1], figures, sizeof figures) ? 0 : 1);
  }
  close(fds[1]);
  long figures[2] = {0, 0};
  std::size_t got = 0;
  while (got < sizeof figures) {
    ssize_t n = read(fds[0], reinterpret_cast<char*>(figures) + got, sizeof figures - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  result.ok = got == sizeof figures && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  result.input_kib = figures[0];
  result.peak_kib = figures[1];
  return result;
}
