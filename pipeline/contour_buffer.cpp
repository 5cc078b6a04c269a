#include "pipeline/contour_buffer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "pipeline/private_temp_file.h"

namespace {

// Steps written or read at once (64 KiB).
constexpr std::size_t kChunkSteps = 1024;

bool WriteAllAt(int fd, const void* data, std::size_t size, off_t offset) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::pwrite(fd, p, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

// Reads exactly size bytes; false on an error or a file shorter than that.
bool ReadAllAt(int fd, void* data, std::size_t size, off_t offset) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    ssize_t n = ::pread(fd, p, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

}  // namespace

ContourBuffer::ContourBuffer(std::size_t memory_steps) : memory_steps_(memory_steps) {}

ContourBuffer::~ContourBuffer() {
  if (fd_ >= 0) ::close(fd_);
}

ContourBuffer::Step ContourBuffer::ToStep(const DesignCommand& c) {
  Step s{};
  s.op = static_cast<uint8_t>(c.op);
  s.clockwise = c.clockwise ? 1 : 0;
  s.x = c.x;
  s.y = c.y;
  s.z = c.z;
  s.cx = c.cx;
  s.cy = c.cy;
  s.start_x = c.start_x;
  s.start_y = c.start_y;
  return s;
}

void ContourBuffer::FromStep(const Step& s, DesignCommand* c) {
  c->op = static_cast<DesignOp>(s.op);
  c->clockwise = s.clockwise != 0;
  c->x = s.x;
  c->y = s.y;
  c->z = s.z;
  c->cx = s.cx;
  c->cy = s.cy;
  c->start_x = s.start_x;
  c->start_y = s.start_y;
}

bool ContourBuffer::WritePending(std::string* error) {
  if (pending_.empty()) return true;
  if (fd_ < 0) {
    fd_ = OpenPrivateTempFile("tesout-contour", error);
    if (fd_ < 0) {
      *error = "a contour too long to hold in memory: " + *error;
      return false;
    }
  }
  off_t offset = static_cast<off_t>(file_steps_ * sizeof(Step));
  if (!WriteAllAt(fd_, pending_.data(), pending_.size() * sizeof(Step), offset)) {
    *error = std::string("cannot keep a long contour in its temporary file: ") + std::strerror(errno);
    return false;
  }
  file_steps_ += pending_.size();
  pending_.clear();
  return true;
}

bool ContourBuffer::Add(const DesignCommand& c, std::string* error) {
  if (memory_.size() < memory_steps_) {
    memory_.push_back(ToStep(c));
    return true;
  }
  pending_.push_back(ToStep(c));
  return pending_.size() < kChunkSteps || WritePending(error);
}

bool ContourBuffer::Replay(const std::function<bool(const DesignCommand&)>& play, std::string* error) {
  DesignCommand c;
  for (const Step& s : memory_) {
    FromStep(s, &c);
    if (!play(c)) return true;
  }
  if (!WritePending(error)) return false;
  std::vector<Step> chunk;
  for (std::size_t done = 0; done < file_steps_; done += chunk.size()) {
    chunk.resize(std::min(kChunkSteps, file_steps_ - done));
    if (!ReadAllAt(fd_, chunk.data(), chunk.size() * sizeof(Step), static_cast<off_t>(done * sizeof(Step)))) {
      *error = std::string("cannot read a long contour back from its temporary file: ") + std::strerror(errno);
      return false;
    }
    for (const Step& s : chunk) {
      FromStep(s, &c);
      if (!play(c)) return true;
    }
  }
  return true;
}

void ContourBuffer::Clear() {
  memory_.clear();
  pending_.clear();
  if (fd_ >= 0 && file_steps_ > 0) {
    // Gives the disk space back; should that fail, the next contour writes
    // over the old one from the start all the same.
    int ignored = ::ftruncate(fd_, 0);
    static_cast<void>(ignored);
  }
  file_steps_ = 0;
}
