/*
 * Replaces a named regular file with a fresh one and appends whole records through a descriptor
 * the object owns; -1 marks it closed, so Close may run twice.
 */
#include "transport/capture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace transport {

CaptureFile::~CaptureFile() { Close(); }

bool CaptureFile::Create(const char* path) {
  Close();
  if (path == nullptr || path[0] == '\0') {
    errno = ENOENT;
    return false;
  }
  struct stat st {};
  if (lstat(path, &st) == 0) {
    // lstat looks at a link itself, not its target, so a link is refused here rather than
    // followed.
    if (!S_ISREG(st.st_mode)) {
      errno = EEXIST;
      return false;
    }
    if (unlink(path) != 0) return false;
  }
  fd_ = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  size_ = 0;
  return fd_ >= 0;
}

bool CaptureFile::Append(const void* record, std::size_t size) {
  if (fd_ < 0) return false;
  const char* p = static_cast<const char*>(record);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd_, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (done > 0 && ftruncate(fd_, size_) != 0) {
        // The half record stays; nothing more can be done about it.
      }
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // Counted only once the whole record is out, so size_ is the length a failed write cuts back to.
  size_ += static_cast<int64_t>(size);
  return true;
}

void CaptureFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace transport
