#include "platform/comm/parallel_port.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>


namespace comm {
namespace {

// Bits of the raw LPGETSTATUS byte.
constexpr int kStatusError = 0x08;     // high: no error
constexpr int kStatusSelected = 0x10;  // high: on line
constexpr int kStatusPaperOut = 0x20;

void SleepMs(int ms) {
  struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&t, nullptr);
}

// Opens without blocking; a FIFO with no reader yet gives ENXIO, retried
// for up to wait_ms.
int OpenForWriting(const std::string& path, int wait_ms) {
  constexpr int kRetryMs = 10;
  for (int waited = 0;; waited += kRetryMs) {
    int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0 || errno != ENXIO || waited >= wait_ms) return fd;
    SleepMs(kRetryMs);
  }
}

}  // namespace

// Nothing is created: a missing path is not a port. An existing regular
// file is appended to, as a printer receives job after job.
int OpenParallelPath(const std::string& path, int wait_ms) {
  struct stat st;
  if (path.empty() || stat(path.c_str(), &st) != 0) {
    errno = ENODEV;
    return -1;
  }
  if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode) && !S_ISREG(st.st_mode)) {
    errno = ENODEV;
    return -1;
  }
  int fd = OpenForWriting(path, wait_ms);
  if (fd < 0) return -1;
  if (S_ISREG(st.st_mode)) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_APPEND);
  return fd;
}

long WriteParallelPort(int fd, const void* data, std::size_t count, int timeout_ms) {
  if (count == 0) return 0;
  for (;;) {
    ssize_t n = write(fd, data, count);
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    struct pollfd p = {fd, POLLOUT, 0};
    int ready = poll(&p, 1, timeout_ms < 0 ? -1 : timeout_ms);
    if (ready == 0) return 0;  // the device took nothing in time
    if (ready < 0 && errno != EINTR) return -1;
    if (ready > 0 && (p.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p.revents & POLLOUT)) {
      errno = EPIPE;
      return -1;
    }
  }
}

int ParallelPortStatus(int fd) {
  int status = 0;
  if (ioctl(fd, LPGETSTATUS, &status) != 0) return -1;
  return status & 0xFF;
}

uint16_t ParallelPortErrors(int fd) { return ParallelStatusErrors(ParallelPortStatus(fd)); }

uint16_t ParallelStatusErrors(int status) {
  if (status < 0) return 0;
  uint16_t errors = 0;
  if (status & kStatusPaperOut) errors |= kParallelOutOfPaper;
  if (!(status & kStatusSelected)) errors |= kParallelNotSelected;
  if (!(status & kStatusError)) errors |= kParallelIoError;
  return errors;
}

int CloseParallelPort(int fd) {
  if (fd < 0) {
    errno = EBADF;
    return -1;
  }
  return close(fd);
}

}  // namespace comm
