/*
 * Gathers appended bytes in a fixed buffer and hands them to the descriptor when it fills. A
 * failed write is remembered until the next Open, and Close reports it.
 */
#include "bench/buffered_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

// Does not write what is still buffered; call Close first.
BufferedFile::~BufferedFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool BufferedFile::Open(const std::string& path) {
  if (fd_ >= 0) ::close(fd_);
  used_ = 0;
  bytes_ = 0;
  failed_ = false;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  return fd_ >= 0;
}

void BufferedFile::WriteBuffer() {
  const char* p = buffer_;
  std::size_t left = used_;
  while (left > 0 && !failed_) {
    ssize_t n = ::write(fd_, p, left);
    if (n <= 0) {
      failed_ = true;
      break;
    }
    // A write may take only part, so the loop goes on with the rest.
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  bytes_ += static_cast<long long>(used_);
  // Emptied even after a failure, so Append always finds room and ends.
  used_ = 0;
}

void BufferedFile::Append(const char* data, std::size_t n) {
  while (n > 0) {
    if (used_ == kBufferSize) WriteBuffer();
    std::size_t part = kBufferSize - used_ < n ? kBufferSize - used_ : n;
    std::memcpy(buffer_ + used_, data, part);
    used_ += part;
    data += part;
    n -= part;
  }
}

bool BufferedFile::Close() {
  if (fd_ < 0) return false;
  WriteBuffer();
  bool ok = !failed_ && ::close(fd_) == 0;
  fd_ = -1;
  return ok;
}
