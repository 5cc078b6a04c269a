#include "transport/spool_lock.h"

#include <fcntl.h>

#include <cerrno>

namespace transport {
namespace {

struct flock RangeOf(short type, int64_t start, int64_t length) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(start);
  lock.l_len = static_cast<off_t>(length);
  lock.l_pid = 0;  // required for open-file-description locks
  return lock;
}

bool SetLock(int fd, int command, short type, int64_t start, int64_t length) {
  if (fd < 0) {
    errno = EBADF;
    return false;
  }
  struct flock lock = RangeOf(type, start, length);
  return fcntl(fd, command, &lock) == 0;
}

}  // namespace

bool LockSpoolRange(int fd, int64_t start, int64_t length, bool exclusive) {
  return SetLock(fd, F_OFD_SETLK, exclusive ? F_WRLCK : F_RDLCK, start, length);
}

bool WaitSpoolRange(int fd, int64_t start, int64_t length, bool exclusive) {
  return SetLock(fd, F_OFD_SETLKW, exclusive ? F_WRLCK : F_RDLCK, start, length);
}

bool UnlockSpoolRange(int fd, int64_t start, int64_t length) { return SetLock(fd, F_OFD_SETLK, F_UNLCK, start, length); }

// A read lock is what a reader needs, so only write locks of others are
// reported; the lowest one is found by asking again below each one found.
int64_t FindSpoolWriteLock(int fd, int64_t from) {
  if (fd < 0) return kSpoolLockUnknown;
  int64_t found = kNoSpoolLock;
  int64_t end = 0;  // 0: to the end of any file
  for (int round = 0; round < 64; ++round) {
    struct flock lock = RangeOf(F_RDLCK, from, end == 0 ? 0 : end - from);
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return kSpoolLockUnknown;
    if (lock.l_type == F_UNLCK) return found;
    found = lock.l_start < from ? from : static_cast<int64_t>(lock.l_start);
    if (found <= from) return found;
    end = found;
  }
  return found;
}

}  // namespace transport
