#include "transport/spool_name.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "transport/channel_files.h"
#include "transport/spool_job_state.h"
#include "transport/spool_lock.h"

namespace transport {
namespace {

// As many as four hex digits can name: counting up from any start tries each number once, wrapping
// through NameFor's mask.
constexpr int kNameAttempts = 65536;

// Mixing process id and clock makes writers that start together unlikely to try the same names.
unsigned FirstNumber() {
  struct timespec t = {};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (static_cast<unsigned>(getpid()) * 2654435761u) ^ static_cast<unsigned>(t.tv_nsec);
}

std::string NameFor(unsigned number) {
  char name[16];
  std::snprintf(name, sizeof name, "SPL%04X.TMP", number & 0xFFFFu);
  return name;
}

int OpenNew(const std::string& path) {
  // O_EXCL makes a taken name fail with EEXIST instead of opening another job's file. O_CLOEXEC
  // keeps a started program from inheriting the descriptor, which would keep the lock alive after
  // the writer closes.
  return open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
}

// A name whose state record still stands belongs to the job it describes.
bool NameReserved(const std::string& path) { return access(SpoolStatePath(path).c_str(), F_OK) == 0; }

bool LinkUnsupported(int error) { return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS; }

// The SPL name is created directly, then locked.
CreatedSpoolFile CreateDirectly(const std::string& dir, unsigned number) {
  CreatedSpoolFile created;
  for (int i = 0; i < kNameAttempts; ++i, ++number) {
    std::string path = dir + NameFor(number);
    if (NameReserved(path)) continue;
    int fd = OpenNew(path);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      created.error = errno;
      return created;
    }
    if (NameReserved(path)) {
      close(fd);
      unlink(path.c_str());
      continue;
    }
    LockSpoolRange(fd, 0, kSpoolLockBytes, true);
    created.fd = fd;
    created.path = path;
    return created;
  }
  created.error = EEXIST;
  return created;
}

}  // namespace

CreatedSpoolFile CreateSpoolFile(const std::string& directory) {
  const std::string dir = WithSeparator(directory);
  unsigned number = FirstNumber();
  CreatedSpoolFile created;
  std::string staging;
  int fd = -1;
  for (int i = 0; i < kNameAttempts && fd < 0; ++i, ++number) {
    staging = dir + "." + NameFor(number) + ".new";
    fd = OpenNew(staging);
    if (fd < 0 && errno != EEXIST) {
      created.error = errno;
      return created;
    }
  }
  if (fd < 0) {
    created.error = EEXIST;
    return created;
  }
  if (!LockSpoolRange(fd, 0, kSpoolLockBytes, true)) {
    created.error = errno;
    close(fd);
    unlink(staging.c_str());
    return created;
  }
  for (int i = 0; i < kNameAttempts; ++i, ++number) {
    std::string path = dir + NameFor(number);
    if (NameReserved(path)) continue;
    if (link(staging.c_str(), path.c_str()) == 0) {
      // A record written just before the name came free: the name is its job's.
      if (NameReserved(path)) {
        unlink(path.c_str());
        continue;
      }
      unlink(staging.c_str());
      created.fd = fd;
      created.path = path;
      return created;
    }
    if (errno == EEXIST) continue;
    int error = errno;
    close(fd);
    unlink(staging.c_str());
    if (LinkUnsupported(error)) return CreateDirectly(dir, number);
    created.error = error;
    return created;
  }
  close(fd);
  unlink(staging.c_str());
  created.error = EEXIST;
  return created;
}

bool IsSpoolFileName(const std::string& name) {
  // The four characters in the middle are not checked: "SPLzzzz.TMP" passes.
  return name.size() == 11 && name.compare(0, 3, "SPL") == 0 && name.compare(7, 4, ".TMP") == 0;
}

}  // namespace transport
