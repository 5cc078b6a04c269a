// Byte-range locks of spool files: open-file-description locks, so a lock
// belongs to one open file (not to the process) and the kernel releases it
// when the last descriptor of that open file closes, also when its process
// is killed. The writer holds a write lock on the region it is writing; a
// reader reads only below the lowest write lock it finds.
#pragma once

#include <cstdint>

namespace transport {

inline constexpr int64_t kSpoolLockBytes = 5120;  // the writer's lock length
// A spooler's claim on the file it sends or sets aside: a write lock on
// this one byte, far beyond any spool file's data, where the writer never locks.
inline constexpr int64_t kSpoolClaimAt = int64_t{1} << 62;

// Takes a write (exclusive) or read lock on [start, start + length) without
// waiting; length 0 means to the end of any file. False (errno set) when
// another open file holds a conflicting lock or the call fails.
bool LockSpoolRange(int fd, int64_t start, int64_t length, bool exclusive);
// As LockSpoolRange, but waits until the lock is granted. False when the
// wait is interrupted by a signal (EINTR) or the call fails.
bool WaitSpoolRange(int fd, int64_t start, int64_t length, bool exclusive);
// Releases [start, start + length) of this open file's locks.
bool UnlockSpoolRange(int fd, int64_t start, int64_t length);
// What FindSpoolWriteLock says when it finds no lock, and when the question
// cannot be asked (not an open file, the system refused).
inline constexpr int64_t kNoSpoolLock = -1;
inline constexpr int64_t kSpoolLockUnknown = -2;

// Start of the lowest lock of another open file that would keep a reader
// out of [from, end of file and beyond); kNoSpoolLock when there is none,
// kSpoolLockUnknown when the question cannot be asked.
int64_t FindSpoolWriteLock(int fd, int64_t from);

}  // namespace transport
