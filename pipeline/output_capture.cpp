#include "pipeline/output_capture.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "pipeline/output_path.h"
#include "platform/files/file_io.h"
#include "tesout/output.h"

namespace {

constexpr std::size_t kBufferBytes = 16384;

int ConnectSocket(const std::string& path) {
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path) {
    errno = ENAMETOOLONG;
    return -1;
  }
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    int saved = errno;
    ::close(fd);
    errno = saved;
    return -1;
  }
  return fd;
}

}  // namespace

OutputCapture::~OutputCapture() { Discard(); }

bool OutputCapture::CheckPath(const std::string& path, std::string* error) {
  OutputPath out;
  return ClassifyOutputPath(path, &out, error);
}

bool OutputCapture::OpenTemporary(const std::string& target, std::string* error) {
  if (::access(target.c_str(), F_OK) == 0 && ::access(target.c_str(), W_OK) != 0) {
    *error = path_ + ": cannot create output file: " + std::strerror(errno);
    return false;
  }
  // ".tesout-" and eight random letters or digits: short, so that a PATH
  // whose name is at the file system's limit still has a temporary beside it.
  if (!replacement_.Create(path_, "tesout-", files::LinkRule::kReplaceTarget, error)) return false;
  fd_ = replacement_.fd();
  return true;
}

bool OutputCapture::Open(const std::string& path, std::string* error) {
  path_ = path;
  OutputPath where;
  if (!ClassifyOutputPath(path, &where, error)) return false;
  buffer_.resize(kBufferBytes);
  switch (where.kind) {
    case OutputKind::StandardOutput:
      fd_ = STDOUT_FILENO;
      direct_ = true;
      return true;
    case OutputKind::Device:
    case OutputKind::Socket:
      fd_ = where.kind == OutputKind::Socket ? ConnectSocket(path)
                                             : ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
      if (fd_ < 0) {
        *error = path + ": cannot open output: " + std::strerror(errno);
        return false;
      }
      own_fd_ = true;
      direct_ = true;
      return true;
    case OutputKind::RegularFile:
      return OpenTemporary(where.target, error);
  }
  return false;
}

void OutputCapture::Install() { TesSetOutputStream(&OutputCapture::Receive, reinterpret_cast<intptr_t>(this)); }

void OutputCapture::Receive(const char* data, std::size_t count, intptr_t self) {
  reinterpret_cast<OutputCapture*>(self)->Take(reinterpret_cast<const unsigned char*>(data), count);
}

void OutputCapture::Take(const unsigned char* data, std::size_t count) {
  if (fd_ < 0 || failed_) return;
  if (count > buffer_.size() - used_) Flush();
  if (count >= buffer_.size()) {
    WriteOut(data, count);  // a string as large as the buffer goes at once
  } else {
    std::memcpy(buffer_.data() + used_, data, count);
    used_ += count;
  }
  bytes_ += static_cast<long long>(count);
  if (abort_point_ >= 0 && bytes_ >= abort_point_) {
    abort_point_ = -1;
    SetAbort(1);
  }
  if (used_ == buffer_.size()) Flush();
}

void OutputCapture::WriteOut(const unsigned char* data, std::size_t count) {
  if (!failed_ && count > 0 && !files::WriteAll(fd_, data, count)) Fail(errno);
}

bool OutputCapture::Flush() {
  WriteOut(buffer_.data(), used_);
  used_ = 0;
  return !failed_;
}

// The first write error ends the job through the abort path: nothing more
// can reach the destination.
void OutputCapture::Fail(int error_number) {
  failed_ = true;
  failure_ = Destination() + ": error writing output: " + std::strerror(error_number);
  SetAbort(1);
}

bool OutputCapture::Commit(std::string* error) {
  if (fd_ < 0) return false;
  Flush();
  RestoreTerminal();
  if (own_fd_ && ::close(fd_) != 0 && !failed_) Fail(errno);
  fd_ = -1;
  if (failed_) {
    *error = failure_;
    Discard();
    return false;
  }
  // The file's bytes reach the disk before its name does.
  if (replacement_.fd() >= 0 && !replacement_.Commit(error)) return false;
  return true;
}

void OutputCapture::Discard() {
  // A device still gets the whole commands an ended job sent.
  if (fd_ >= 0 && direct_ && !failed_) Flush();
  if (fd_ >= 0) RestoreTerminal();
  if (fd_ >= 0 && own_fd_) ::close(fd_);
  fd_ = -1;
  replacement_.Discard();
}

std::string OutputCapture::Destination() const { return path_ == "-" ? "standard output" : path_; }

bool OutputCapture::SetTerminalRaw(std::string* error) {
  if (fd_ < 0 || !own_fd_ || !::isatty(fd_)) return true;
  termios now{};
  if (::tcgetattr(fd_, &now) != 0) return true;  // not a terminal after all
  termios wanted = now;
  ::cfmakeraw(&wanted);
  if (::tcsetattr(fd_, TCSANOW, &wanted) != 0) {
    *error = Destination() + ": cannot set the terminal's line: " + std::strerror(errno);
    return false;
  }
  saved_terminal_ = now;
  restore_terminal_ = true;
  return true;
}

bool OutputCapture::SetDeviceLine(std::string* error) {
  if (!restore_terminal_) return true;
  if (TesSetTerminalLine(fd_) >= 0) return true;
  *error = Destination() + ": the terminal does not take the device's port settings: " + std::strerror(errno);
  return false;
}

// The terminal's own settings again, once what was written has gone out.
void OutputCapture::RestoreTerminal() {
  if (!restore_terminal_) return;
  restore_terminal_ = false;
  if (!failed_) Flush();
  (void)::tcsetattr(fd_, TCSADRAIN, &saved_terminal_);
}
