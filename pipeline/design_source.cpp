#include "pipeline/design_source.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "pipeline/private_temp_file.h"
#include "pipeline/signal_wait.h"
#include "platform/files/file_io.h"

namespace {

DesignSource* g_current = nullptr;

// FNV-1a's step over the block's 64-bit words, then its last bytes and its
// length: each step is one-to-one in the word, so a block changed in one
// place never keeps its hash.
uint64_t BlockHash(const std::string& bytes) {
  constexpr uint64_t kPrime = 1099511628211ull;
  uint64_t h = 14695981039346656037ull;
  std::size_t i = 0;
  for (; i + sizeof(uint64_t) <= bytes.size(); i += sizeof(uint64_t)) {
    uint64_t word;
    std::memcpy(&word, bytes.data() + i, sizeof word);
    h = (h ^ word) * kPrime;
  }
  for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * kPrime;
  for (std::size_t n = bytes.size(), k = 0; k < sizeof n; ++k, n >>= 8) h = (h ^ (n & 0xFF)) * kPrime;
  return h;
}

bool SameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

// Follows what a stream's bytes do to the line count and line length, so
// that a stream of NUL bytes or one endless line is refused while it is
// being copied, with the line the reader would name.
struct StreamLines {
  long line = 1;
  std::size_t length = 0;
  // False with *what at the first byte no design line may hold.
  bool Take(const char* data, std::size_t count, std::string* what) {
    for (std::size_t i = 0; i < count; ++i) {
      if (data[i] == '\n') {
        ++line;
        length = 0;
      } else if (data[i] == '\0') {
        *what = std::to_string(line) + ": line contains a NUL byte";
        return false;
      } else if (++length > kMaxDesignLine) {
        *what = std::to_string(line) + ": line longer than " + std::to_string(kMaxDesignLine) + " characters";
        return false;
      }
    }
    return true;
  }
};

}  // namespace

DesignSource::~DesignSource() {
  if (g_current == this) g_current = nullptr;
  if (fd_ >= 0) ::close(fd_);
}

// An unlinked file in $TMPDIR (else /tmp): no other process can open it.
bool DesignSource::CreatePrivateFile(std::string* error) {
  std::string why;
  fd_ = OpenPrivateTempFile("tesout-design", &why);
  if (fd_ < 0) {
    *error = path_ + ": " + why;
    return false;
  }
  private_copy_ = true;
  return true;
}

bool DesignSource::CopyStream(int from, std::string* error) {
  if (!CreatePrivateFile(error)) return false;
  std::string buffer(kBlockBytes, '\0');
  StreamLines lines;
  long long total = 0;
  for (;;) {
    // A writer that never comes or never writes is waited for only until
    // an abort signal.
    if (!WaitReadableOrAbort(from)) {
      *error = path_ + ": reading the design was aborted";
      return false;
    }
    ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) {
      *error = path_ + ": read error: " + std::strerror(errno);
      return false;
    }
    if (n == 0) return true;
    std::string what;
    if (!lines.Take(buffer.data(), static_cast<std::size_t>(n), &what)) {
      *error = path_ + ":" + what;
      return false;
    }
    total += n;
    if (total > kMaxPipedBytes) {
      *error = path_ + ": a design that is not a regular file may be at most " +
               std::to_string(kMaxPipedBytes >> 20) + " MiB";
      return false;
    }
    if (!files::WriteAll(fd_, buffer.data(), static_cast<std::size_t>(n))) {
      *error = path_ + ": cannot make a private copy of the design: " + std::strerror(errno);
      return false;
    }
  }
}

bool DesignSource::Open(const std::string& path, std::string* error) {
  path_ = path;
  // Without waiting: a FIFO's writer is waited for where a signal ends the wait.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    *error = path + ": cannot open design: " + std::strerror(errno);
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    *error = path + ": cannot open design: " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    *error = path + ": is a directory";
    ::close(fd);
    return false;
  }
  if (S_ISREG(st.st_mode)) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    opened_ = st;
    return true;
  }
  bool copied = CopyStream(fd, error);
  ::close(fd);
  return copied;
}

bool DesignSource::OpenBytes(const std::string& name, const std::string& bytes, std::string* error) {
  path_ = name;
  fd_ = ::memfd_create("design", MFD_CLOEXEC);
  if (fd_ < 0 && !CreatePrivateFile(error)) return false;
  private_copy_ = true;
  if (!files::WriteAll(fd_, bytes.data(), bytes.size())) {
    *error = name + ": cannot hold the design: " + std::strerror(errno);
    return false;
  }
  return true;
}

bool DesignSource::ReadBlock(std::size_t index, std::string* out, std::string* error) {
  out->resize(kBlockBytes);
  long long got = files::ReadAt(fd_, out->data(), kBlockBytes, static_cast<off_t>(index) * static_cast<off_t>(kBlockBytes));
  if (got < 0) {
    *error = path_ + ": read error: " + std::strerror(errno);
    out->clear();
    return false;
  }
  out->resize(static_cast<std::size_t>(got));
  uint64_t hash = BlockHash(*out);
  if (index == block_hashes_.size()) {
    block_hashes_.push_back(hash);
  } else if (index > block_hashes_.size() || block_hashes_[index] != hash) {
    *error = path_ + ": the design changed while the job was running; the job was stopped";
    out->clear();
    return false;
  }
  return true;
}

long long DesignSource::Size() const {
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

bool DesignSource::Unchanged(std::string* error) const {
  if (private_copy_ || fd_ < 0) return true;
  struct stat now;
  // Not the change time: a file renamed over the design changes that of
  // the file held open, and leaves its bytes alone.
  if (::fstat(fd_, &now) == 0 && now.st_size == opened_.st_size && SameTime(now.st_mtim, opened_.st_mtim)) {
    return true;
  }
  *error = path_ + ": the design changed after it was checked; nothing was sent";
  return false;
}

void DesignSource::MakeCurrent() { g_current = this; }

DesignSource* DesignSource::CurrentFor(const std::string& path) {
  return g_current != nullptr && g_current->path_ == path ? g_current : nullptr;
}

bool CurrentDesignUnchanged(std::string* error) { return g_current == nullptr || g_current->Unchanged(error); }
