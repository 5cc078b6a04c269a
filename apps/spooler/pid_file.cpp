#include "apps/spooler/pid_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "transport/channel_files.h"
#include "transport/spool_lock.h"

PidFile::~PidFile() { Release(); }

void PidFile::Release() {
  if (fd_ < 0) return;
  unlink(path_.c_str());
  close(fd_);
  fd_ = -1;
}

bool PidFile::Acquire(const std::string& path, bool* taken, std::string* error) {
  *taken = false;
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  // The file is opened without truncation and emptied only after this lock, so a refused attempt
  // leaves the running spooler's pid readable.
  if (!transport::LockSpoolRange(fd, 0, 0, true)) {
    *taken = errno == EAGAIN || errno == EACCES;
    if (!*taken) *error = path + ": " + std::strerror(errno);
    close(fd);
    return false;
  }
  std::string pid = std::to_string(getpid()) + "\n";
  if (ftruncate(fd, 0) != 0 || transport::WriteAll(fd, pid.data(), pid.size()) != pid.size()) {
    *error = path + ": " + std::strerror(errno);
    close(fd);
    return false;
  }
  path_ = path;
  fd_ = fd;
  return true;
}
