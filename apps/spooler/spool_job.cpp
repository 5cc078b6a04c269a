#include "apps/spooler/spool_job.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "transport/spool_lock.h"

namespace {

using transport::kSpoolHeaderSize;

constexpr int64_t kClaimAt = transport::kSpoolClaimAt;
constexpr std::size_t kPieceBytes = 65536;  // read at a time
constexpr int kWakeUpMs = 200;              // longest wait at a lock between looks at the stop flag

void IgnoreWakeUp(int) {}

int64_t LowestWriterLock(int fd, int64_t from) {
  int64_t at = transport::FindSpoolWriteLock(fd, from);
  return at >= kClaimAt ? transport::kNoSpoolLock : at;
}

void ArmWakeUp(int ms) {
  struct itimerval timer = {};
  timer.it_value.tv_sec = ms / 1000;
  timer.it_value.tv_usec = (ms % 1000) * 1000;
  setitimer(ITIMER_REAL, &timer, nullptr);
}

}  // namespace

void InstallLockWaitWakeUp() {
  struct sigaction action = {};
  action.sa_handler = IgnoreWakeUp;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no restart: the wait returns EINTR
  sigaction(SIGALRM, &action, nullptr);
}

std::unique_ptr<SpoolJob> SpoolJob::Open(const std::string& path, std::string* skipped) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return nullptr;
  struct stat st;
  bool stated = fstat(fd, &st) == 0;
  if (!stated || !S_ISREG(st.st_mode)) {
    if (stated) *skipped = "is not a regular file; skipped";
    close(fd);
    return nullptr;
  }
  // Only this user's own jobs go to the port.
  if (st.st_uid != geteuid()) {
    *skipped = "belongs to another user (uid " + std::to_string(st.st_uid) + "); skipped";
    close(fd);
    return nullptr;
  }
  return std::unique_ptr<SpoolJob>(new SpoolJob(path, fd));
}

SpoolJob::~SpoolJob() {
  if (claim_fd_ >= 0) close(claim_fd_);
  if (fd_ >= 0) close(fd_);
}

bool SpoolJob::Claim() {
  if (claim_fd_ >= 0) return true;
  int fd = open(path_.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat mine, named;
  // The claim holds only while this is still the file of that name.
  if (!transport::LockSpoolRange(fd, kClaimAt, 1, true) || fstat(fd_, &mine) != 0 || mine.st_nlink == 0 ||
      stat(path_.c_str(), &named) != 0 || named.st_ino != mine.st_ino || named.st_dev != mine.st_dev) {
    close(fd);
    return false;
  }
  claim_fd_ = fd;
  return true;
}

bool SpoolJob::Removed() const {
  struct stat st;
  return fstat(fd_, &st) == 0 && st.st_nlink == 0;
}

bool SpoolJob::ReadHeader() {
  unsigned char bytes[kSpoolHeaderSize];
  ssize_t n = pread(fd_, bytes, sizeof bytes, 0);
  return n == static_cast<ssize_t>(sizeof bytes) && transport::ParseSpoolHeader(bytes, sizeof bytes, &header_);
}

SpoolFileState SpoolJob::Inspect() {
  struct stat st;
  if (fstat(fd_, &st) != 0) return SpoolFileState::kLocked;
  changed_ns_ = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  int64_t lock = LowestWriterLock(fd_, 0);
  if (lock == transport::kNoSpoolLock) {
    if (!ReadHeader() || !header_.completed) return SpoolFileState::kBroken;
    uint64_t expected = kSpoolHeaderSize + header_.body_bytes;
    return static_cast<uint64_t>(st.st_size) == expected ? SpoolFileState::kCompleted : SpoolFileState::kBroken;
  }
  if (lock < static_cast<int64_t>(kSpoolHeaderSize)) return SpoolFileState::kLocked;
  return ReadHeader() ? SpoolFileState::kStreaming : SpoolFileState::kLocked;
}

// Waits for a read lock on the byte at `at`: granted once the writer's lock
// has moved past it or is gone. False when woken up without it.
bool SpoolJob::WaitAtLock(int64_t at) {
  ArmWakeUp(kWakeUpMs);
  bool granted = transport::WaitSpoolRange(fd_, at, 1, false);
  ArmWakeUp(0);
  if (granted) transport::UnlockSpoolRange(fd_, at, 1);
  return granted;
}

ReadOutcome SpoolJob::ReadBody(const Sink& sink, const std::atomic<bool>& stop, const DebugLog& debug) {
  const std::string name = path_.substr(path_.rfind('/') + 1);
  int64_t pos = kSpoolHeaderSize;
  int64_t waited_at = -1;  // the position of the last wait that was logged
  std::vector<char> buffer(kPieceBytes);
  char* piece = buffer.data();
  body_read_ = 0;
  for (;;) {
    if (stop.load()) return ReadOutcome::kStopped;
    int64_t lock = LowestWriterLock(fd_, pos);
    int64_t end = 0;
    if (lock == transport::kNoSpoolLock) {
      // The writer is gone: its completion mark says where the body ends.
      if (!ReadHeader() || !header_.completed) return ReadOutcome::kBroken;
      end = static_cast<int64_t>(kSpoolHeaderSize + header_.body_bytes);
      if (pos >= end) return ReadOutcome::kDone;
    } else if (lock <= pos) {
      if (waited_at != pos) debug("spool wait " + name + " at " + std::to_string(pos) + " for the writer's lock");
      waited_at = pos;
      WaitAtLock(pos);
      continue;
    } else {
      end = lock;
    }
    const int64_t count = std::min<int64_t>(end - pos, static_cast<int64_t>(kPieceBytes));
    if (lock != transport::kNoSpoolLock && !transport::LockSpoolRange(fd_, pos, count, false)) {
      debug("spool read " + name + " " + std::to_string(pos) + ".." + std::to_string(pos + count) +
            " refused: inside the writer's lock");
      continue;
    }
    ssize_t got = pread(fd_, piece, static_cast<std::size_t>(count), pos);
    if (lock != transport::kNoSpoolLock) transport::UnlockSpoolRange(fd_, pos, count);
    if (got <= 0) return lock == transport::kNoSpoolLock ? ReadOutcome::kBroken : ReadOutcome::kRefused;
    debug("spool read " + name + " " + std::to_string(pos) + ".." + std::to_string(pos + got) +
          (lock == transport::kNoSpoolLock ? std::string(" after the writer finished") : " below the lock at " + std::to_string(lock)));
    pos += got;
    body_read_ += got;
    if (!sink(piece, static_cast<std::size_t>(got))) return stop.load() ? ReadOutcome::kStopped : ReadOutcome::kRefused;
  }
}
