#include "platform/comm/posix_serial_device.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "platform/comm/termios_mapping.h"

namespace comm {
namespace {

using Clock = std::chrono::steady_clock;

// Errors by which a descriptor says it has no such control: not a tty, or a
// tty without modem lines or error counters (a pseudo-terminal).
bool IsUnsupported(int error) { return error == ENOTTY || error == EINVAL || error == ENOTSUP; }

// Milliseconds left until deadline, at least 0.
int MillisecondsUntil(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  if (left <= 0) return 0;
  return left > 1'000'000'000 ? 1'000'000'000 : static_cast<int>(left);
}

Clock::time_point DeadlineAfter(uint64_t milliseconds) {
  return Clock::now() + std::chrono::milliseconds(milliseconds);
}

// How long a wait for DSR sleeps between looks at the line.
constexpr auto kModemPollInterval = std::chrono::milliseconds(2);
// How long a drain waits for an output queue that does not shrink.
constexpr auto kDrainGiveUp = std::chrono::seconds(5);

class PosixSerialDevice final : public Device {
 public:
  explicit PosixSerialDevice(int fd) : fd_(fd) {}
  ~PosixSerialDevice() override {
    ::ioctl(fd_, TIOCNXCL);  // others may open the terminal again even while it stays up
    ::close(fd_);
  }

  IoResult Read(void* buffer, std::size_t count) override;
  IoResult Write(const void* data, std::size_t count) override;
  IoResult WriteAvailable(const void* data, std::size_t count) override;
  bool PurgeReceive() override { return tcflush(fd_, TCIFLUSH) == 0 || IsUnsupported(errno); }
  bool DrainTransmit() override;
  bool PurgeTransmit() override { return tcflush(fd_, TCOFLUSH) == 0 || IsUnsupported(errno); }
  bool ReadStatus(uint32_t* errors, LineStatus* status) override;
  bool SetLineState(const LineState& state) override;
  bool GetLineState(LineState* state) override;
  bool Escape(LineFunction function) override;
  bool TransmitImmediate(uint8_t byte) override { return ::write(fd_, &byte, 1) == 1; }

 private:
  bool ModemLines(int* bits);
  bool SetModemLine(int line, bool high);
  bool WaitingForDsr();
  uint32_t CountedErrors();
  short PollNow(short events);
  bool ReleaseReceivedXoff();

  int fd_;
  LineState state_;            // the last state applied: what termios cannot hold
  bool output_held_ = false;   // output suspended by kHoldOutput
  bool no_modem_lines_ = false;
  bool no_error_counters_ = false;
  bool have_counts_ = false;
  serial_icounter_struct counts_ = {};
};

short PosixSerialDevice::PollNow(short events) {
  pollfd p{fd_, events, 0};
  if (::poll(&p, 1, 0) < 0) return 0;
  return p.revents;
}

// Modem line bits (TIOCM_*); false when the line has none.
bool PosixSerialDevice::ModemLines(int* bits) {
  if (no_modem_lines_) return false;
  if (::ioctl(fd_, TIOCMGET, bits) == 0) return true;
  if (IsUnsupported(errno)) no_modem_lines_ = true;
  return false;
}

bool PosixSerialDevice::SetModemLine(int line, bool high) {
  return ::ioctl(fd_, high ? TIOCMBIS : TIOCMBIC, &line) == 0;
}

// True while DSR output flow is on and the device holds DSR low.
bool PosixSerialDevice::WaitingForDsr() {
  int bits = 0;
  return state_.dsr_output_flow && ModemLines(&bits) && !(bits & TIOCM_DSR);
}

// Error bits from the kernel's counters of line errors since the last read.
uint32_t PosixSerialDevice::CountedErrors() {
  if (no_error_counters_) return 0;
  serial_icounter_struct now = {};
  if (::ioctl(fd_, TIOCGICOUNT, &now) != 0) {
    if (IsUnsupported(errno)) no_error_counters_ = true;
    return 0;
  }
  uint32_t errors = 0;
  if (have_counts_) {
    if (now.buf_overrun != counts_.buf_overrun) errors |= kErrorRxOverflow;
    if (now.overrun != counts_.overrun) errors |= kErrorOverrun;
    if (now.parity != counts_.parity) errors |= kErrorParity;
    if (now.frame != counts_.frame) errors |= kErrorFraming;
    if (now.brk != counts_.brk) errors |= kErrorBreak;
  }
  counts_ = now;
  have_counts_ = true;
  return errors;
}

IoResult PosixSerialDevice::Read(void* buffer, std::size_t count) {
  IoResult result;
  if (count == 0) return result;
  const Timeouts& t = timeouts();
  const bool at_once = t.read_interval == kReadReturnAtOnce && t.read_multiplier == 0 && t.read_constant == 0;
  const bool total_limit = t.read_multiplier != 0 || t.read_constant != 0;
  const auto deadline = DeadlineAfter(uint64_t{t.read_multiplier} * count + t.read_constant);
  auto last_byte = Clock::now();
  auto* out = static_cast<unsigned char*>(buffer);
  while (result.moved < count) {
    ssize_t n = ::read(fd_, out + result.moved, count - result.moved);
    if (n > 0) {
      result.moved += static_cast<std::size_t>(n);
      last_byte = Clock::now();
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // A raw tty without VMIN or VTIME reads 0 when nothing has come; only
    // a line that hung up has reached its end.
    const bool hung_up = n == 0 && (PollNow(POLLIN) & POLLHUP) != 0;
    if (hung_up || (n < 0 && errno != EAGAIN)) {
      result.failed = true;
      result.error = hung_up ? 0 : errno;
      return result;
    }
    if (at_once) return result;
    if (t.read_interval == kReadReturnAtOnce && result.moved > 0) return result;
    int wait = -1;
    if (total_limit) {
      wait = MillisecondsUntil(deadline);
      if (wait == 0) return result;
    }
    if (t.read_interval != 0 && t.read_interval != kReadReturnAtOnce && result.moved > 0) {
      int gap = MillisecondsUntil(last_byte + std::chrono::milliseconds(t.read_interval));
      if (gap == 0) return result;
      wait = wait < 0 ? gap : std::min(wait, gap);
    }
    pollfd p{fd_, POLLIN, 0};
    ::poll(&p, 1, wait);
  }
  return result;
}

IoResult PosixSerialDevice::Write(const void* data, std::size_t count) {
  IoResult result;
  const Timeouts& t = timeouts();
  const bool limited = t.write_multiplier != 0 || t.write_constant != 0;
  const auto deadline = DeadlineAfter(uint64_t{t.write_multiplier} * count + t.write_constant);
  const auto* in = static_cast<const unsigned char*>(data);
  while (result.moved < count) {
    if (WaitingForDsr()) {
      if (limited && MillisecondsUntil(deadline) == 0) return result;
      std::this_thread::sleep_for(kModemPollInterval);
      continue;
    }
    ssize_t n = ::write(fd_, in + result.moved, count - result.moved);
    if (n > 0) {
      result.moved += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      result.failed = true;
      result.error = errno;
      return result;
    }
    int wait = -1;
    if (limited) {
      wait = MillisecondsUntil(deadline);
      if (wait == 0) return result;  // time-out: the bytes taken so far count
    }
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1, wait);
  }
  return result;
}

IoResult PosixSerialDevice::WriteAvailable(const void* data, std::size_t count) {
  IoResult result;
  if (count == 0 || WaitingForDsr()) return result;
  ssize_t n;
  do {
    n = ::write(fd_, data, count);
  } while (n < 0 && errno == EINTR);
  if (n > 0) result.moved = static_cast<std::size_t>(n);
  if (n < 0 && errno != EAGAIN) {
    result.failed = true;
    result.error = errno;
  }
  return result;
}

bool PosixSerialDevice::ReadStatus(uint32_t* errors, LineStatus* status) {
  short revents = PollNow(POLLOUT);
  if (revents & (POLLHUP | POLLNVAL)) {
    // The line is gone (the device hung up): reported like a break, so
    // that the user hears of it in the line-error box, and marked so that
    // the job ends instead of retrying a line that cannot come back.
    *errors = kErrorBreak;
    *status = LineStatus{};
    status->hung_up = true;
    return true;
  }
  int out_queue = 0;
  int in_queue = 0;
  if (::ioctl(fd_, TIOCOUTQ, &out_queue) != 0) {
    if (!IsUnsupported(errno)) return false;
    out_queue = 0;
  }
  if (::ioctl(fd_, FIONREAD, &in_queue) != 0) {
    if (!IsUnsupported(errno)) return false;
    in_queue = 0;
  }
  uint32_t holds = 0;
  int bits = 0;
  if ((state_.cts_output_flow || state_.dsr_output_flow) && ModemLines(&bits)) {
    if (state_.cts_output_flow && !(bits & TIOCM_CTS)) holds |= kHoldCts;
    if (state_.dsr_output_flow && !(bits & TIOCM_DSR)) holds |= kHoldDsr;
  }
  // Held by XOFF: suspended here, or XON/XOFF output is on and the line
  // takes no byte although nothing waits in its queue.
  if (output_held_ || (state_.xon_xoff_output && out_queue == 0 && !(revents & POLLOUT))) holds |= kHoldXoff;
  *errors = CountedErrors();
  status->holds = holds;
  status->in_queue = static_cast<uint32_t>(in_queue < 0 ? 0 : in_queue);
  status->out_queue = static_cast<uint32_t>(out_queue < 0 ? 0 : out_queue);
  return true;
}

bool PosixSerialDevice::SetLineState(const LineState& state) {
  termios t{};
  if (tcgetattr(fd_, &t) != 0) return false;
  termios wanted = t;
  if (!LineStateToTermios(state, &wanted)) return false;
  if (tcsetattr(fd_, TCSANOW, &wanted) != 0) return false;
  // tcsetattr succeeds when any part of the request was applied: read back.
  termios got{};
  if (tcgetattr(fd_, &got) != 0 || !TermiosKeeps(wanted, got)) return false;

  const bool dtr_high = state.dtr_control != kLineDisable;
  const bool rts_high = state.rts_control != kLineDisable;
  if (!no_modem_lines_) {
    if (!SetModemLine(TIOCM_DTR, dtr_high) || !SetModemLine(TIOCM_RTS, rts_high)) {
      if (!IsUnsupported(errno)) return false;
      no_modem_lines_ = true;
    }
  }
  state_ = state;
  return true;
}

bool PosixSerialDevice::GetLineState(LineState* state) {
  termios t{};
  if (tcgetattr(fd_, &t) != 0) return false;
  *state = state_;
  TermiosToLineState(t, state);
  int bits = 0;
  if (ModemLines(&bits)) {
    if (state->dtr_control <= kLineEnable) state->dtr_control = (bits & TIOCM_DTR) ? kLineEnable : kLineDisable;
    if (state->rts_control <= kLineEnable) state->rts_control = (bits & TIOCM_RTS) ? kLineEnable : kLineDisable;
  }
  return true;
}

// Output stopped by an XOFF from the device restarts when XON/XOFF output is
// switched off; switching it on again keeps the line's settings.
bool PosixSerialDevice::ReleaseReceivedXoff() {
  termios t{};
  if (tcgetattr(fd_, &t) != 0) return IsUnsupported(errno);
  if (!(t.c_iflag & IXON)) return true;
  termios off = t;
  off.c_iflag &= ~IXON;
  return tcsetattr(fd_, TCSANOW, &off) == 0 && tcsetattr(fd_, TCSANOW, &t) == 0;
}

bool PosixSerialDevice::Escape(LineFunction function) {
  switch (function) {
    case LineFunction::kHoldOutput:
      if (tcflow(fd_, TCOOFF) != 0) return false;
      output_held_ = true;
      return true;
    case LineFunction::kReleaseOutput:
      if (tcflow(fd_, TCOON) != 0) return false;
      output_held_ = false;
      return ReleaseReceivedXoff();
    case LineFunction::kRaiseRts: return SetModemLine(TIOCM_RTS, true);
    case LineFunction::kDropRts: return SetModemLine(TIOCM_RTS, false);
    case LineFunction::kRaiseDtr: return SetModemLine(TIOCM_DTR, true);
    case LineFunction::kDropDtr: return SetModemLine(TIOCM_DTR, false);
  }
  return false;
}

// Waits while the output queue shrinks; a queue that stays as it is for
// kDrainGiveUp (a line held for good, or gone) ends the wait with false.
bool PosixSerialDevice::DrainTransmit() {
  int queued = 0;
  if (::ioctl(fd_, TIOCOUTQ, &queued) != 0) return tcdrain(fd_) == 0 || IsUnsupported(errno);
  auto last_change = Clock::now();
  while (queued > 0) {
    if (PollNow(POLLOUT) & (POLLHUP | POLLNVAL)) return false;
    if (Clock::now() - last_change >= kDrainGiveUp) return false;
    std::this_thread::sleep_for(kModemPollInterval);
    int now = 0;
    if (::ioctl(fd_, TIOCOUTQ, &now) != 0) return false;
    if (now < queued) last_change = Clock::now();
    queued = now;
  }
  return tcdrain(fd_) == 0 || IsUnsupported(errno);
}

// Puts a freshly opened tty into raw binary mode, keeping its speed, data
// format and flow control, so that no byte is translated before the port
// is configured.
void MakeRaw(int fd) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return;
  t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IUCLC | IMAXBEL);
  t.c_oflag &= ~OPOST;
  t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  tcsetattr(fd, TCSANOW, &t);
}

}  // namespace

std::unique_ptr<Device> OpenPosixSerialDevice(const std::string& path, OpenFailure* failure) {
  *failure = OpenFailure::kNone;
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *failure = errno == EBUSY ? OpenFailure::kInUse : OpenFailure::kNotAvailable;
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    *failure = error == EWOULDBLOCK ? OpenFailure::kInUse : OpenFailure::kNotAvailable;
    ::close(fd);
    errno = error;  // for the caller's message
    return nullptr;
  }
  if (::isatty(fd)) {
    ::ioctl(fd, TIOCEXCL);
    MakeRaw(fd);
  }
  return std::make_unique<PosixSerialDevice>(fd);
}

}  // namespace comm
