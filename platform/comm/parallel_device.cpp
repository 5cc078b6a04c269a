#include "platform/comm/parallel_device.h"

#include <sys/file.h>

#include <cerrno>
#include <limits>

#include "platform/comm/parallel_port.h"

namespace comm {
namespace {

// Bits of the raw printer status byte.
constexpr int kStatusNoError = 0x08;   // error line high: no error
constexpr int kStatusSelected = 0x10;  // printer on line
constexpr int kStatusPaperOut = 0x20;
constexpr int kStatusNotBusy = 0x80;   // inverted busy line

class ParallelDevice final : public Device {
 public:
  explicit ParallelDevice(int fd) : fd_(fd) {}
  ~ParallelDevice() override { CloseParallelPort(fd_); }

  IoResult Read(void*, std::size_t) override { return IoResult{0, true, ENOTSUP}; }
  IoResult Write(const void* data, std::size_t count) override {
    const Timeouts& t = timeouts();
    uint64_t total = uint64_t{t.write_multiplier} * count + t.write_constant;
    int timeout_ms = total == 0 ? -1 : total > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                                               : static_cast<int>(total);
    long n = WriteParallelPort(fd_, data, count, timeout_ms);
    if (n < 0) return IoResult{0, true, errno};
    return IoResult{static_cast<std::size_t>(n), false};
  }
  bool PurgeReceive() override { return true; }
  bool DrainTransmit() override { return true; }
  bool PurgeTransmit() override { return true; }
  bool ReadStatus(uint32_t* errors, LineStatus* status) override {
    status_ = Status();
    fresh_status_ = true;
    *errors = ParallelStatusErrors(status_);
    *status = LineStatus{};
    return true;
  }
  bool SetLineState(const LineState&) override { return false; }
  bool GetLineState(LineState*) override { return false; }
  bool Escape(LineFunction) override { return false; }
  bool TransmitImmediate(uint8_t) override { return false; }
  // The send loop reads the status before it writes: the write's check
  // takes that reading instead of asking the printer again.
  bool ReportsFault() override {
    int status = fresh_status_ ? status_ : Status();
    fresh_status_ = false;
    return status >= 0 && PrinterStatusForbidsWriting(status);
  }

 private:
  // The printer's status; a device that has none (a FIFO, a file, a
  // printer class device without it) is not asked again.
  int Status() {
    if (no_status_) return -1;
    int status = ParallelPortStatus(fd_);
    if (status < 0 && (errno == ENOTTY || errno == EINVAL || errno == ENOTSUP)) no_status_ = true;
    return status;
  }

  int fd_;
  int status_ = -1;            // the last status read
  bool fresh_status_ = false;  // read since the last write
  bool no_status_ = false;
};

}  // namespace

bool PrinterStatusForbidsWriting(int status) {
  return (status & kStatusPaperOut) || !(status & kStatusSelected) || !(status & kStatusNotBusy) ||
         !(status & kStatusNoError);
}

std::unique_ptr<Device> OpenParallelDevice(const std::string& path, OpenFailure* failure) {
  *failure = OpenFailure::kNone;
  int fd = OpenParallelPath(path);
  if (fd < 0) {
    *failure = errno == EBUSY ? OpenFailure::kInUse : OpenFailure::kNotAvailable;
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    *failure = error == EWOULDBLOCK ? OpenFailure::kInUse : OpenFailure::kNotAvailable;
    CloseParallelPort(fd);
    errno = error;  // for the caller's message
    return nullptr;
  }
  return std::make_unique<ParallelDevice>(fd);
}

}  // namespace comm
