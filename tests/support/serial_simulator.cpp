#include "support/serial_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace {

constexpr char kXoff = 0x13;
constexpr char kXon = 0x11;

}  // namespace

SerialSimulator::SerialSimulator() {
  master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) throw std::runtime_error("posix_openpt");
  char name[128] = {};
  if (ptsname_r(master_, name, sizeof name) != 0) throw std::runtime_error("ptsname");
  path_ = name;
  keep_open_ = open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  // A device does not echo what it sends: before the port is opened the
  // terminal must not hand the stream back as if the port had sent it.
  termios line{};
  if (keep_open_ >= 0 && tcgetattr(keep_open_, &line) == 0) {
    line.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    tcsetattr(keep_open_, TCSANOW, &line);
  }
  int packet = 1;
  if (ioctl(master_, TIOCPKT, &packet) != 0) throw std::runtime_error("TIOCPKT");
  int flags = fcntl(master_, F_GETFL);
  fcntl(master_, F_SETFL, flags | O_NONBLOCK);
  thread_ = std::thread([this] { Run(); });
}

SerialSimulator::~SerialSimulator() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  // The lock must be released before the join: Run needs it to see stop_. The descriptors are
  // closed only once the thread can no longer use them.
  thread_.join();
  if (master_ >= 0) close(master_);
  if (keep_open_ >= 0) close(keep_open_);
}

std::string SerialSimulator::Received() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

std::size_t SerialSimulator::ReceivedCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_.size();
}

bool SerialSimulator::WaitForBytes(std::size_t count, int timeout_ms) const {
  std::unique_lock<std::mutex> lock(mutex_);
  return arrived_.wait_for(lock, std::chrono::milliseconds(timeout_ms), [&] { return received_.size() >= count; });
}

bool SerialSimulator::WaitForAllWritten(int timeout_ms) {
  static unsigned marks = 0;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  std::unique_lock<std::mutex> lock(mutex_);
  if (hung_up_ || keep_open_ < 0) return false;
  const std::size_t from = received_.size();
  const std::string mark = "\x01<simulator mark " + std::to_string(++marks) + ">\x01";
  // The terminal hands its output on in the order it was written: the
  // port's bytes, then the mark (once a held line is let go).
  for (std::size_t done = 0; done < mark.size();) {
    ssize_t n = write(keep_open_, mark.data() + done, mark.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() >= give_up) return false;
    lock.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    lock.lock();
  }
  if (!arrived_.wait_until(lock, give_up, [&] { return received_.find(mark, from) != std::string::npos; })) return false;
  received_.erase(received_.find(mark, from), mark.size());
  return true;
}

void SerialSimulator::Send(const std::string& bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  WriteToPort(bytes);
}

void SerialSimulator::Answer(const std::string& query, const std::string& reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_.emplace_back(query, reply);
}

void SerialSimulator::ClearAnswers() {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_.clear();
}

void SerialSimulator::XoffAt(std::size_t after, int hold_ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  xoff_at_ = after;
  hold_ms_ = hold_ms;
  SendXoffWhenDue();
}

bool SerialSimulator::HeldUntilXon() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return xon_sent_ && output_stopped_ && !started_early_;
}

bool SerialSimulator::Holding() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return xoff_sent_ && output_stopped_ && !xon_sent_;
}

void SerialSimulator::SendXonNow() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!xoff_sent_ || xon_sent_) return;
  xon_sent_ = true;
  WriteToPort(std::string(1, kXon));
}

std::size_t SerialSimulator::CountAtXoff() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_at_xoff_;
}

bool SerialSimulator::WaitForOutputStopped(int timeout_ms) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (output_stopped_) return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Takes effect on the thread's next pass. Unread bytes stay in the terminal and are received after
// reading resumes.
void SerialSimulator::SetReading(bool reading) {
  std::lock_guard<std::mutex> lock(mutex_);
  reading_ = reading;
}

void SerialSimulator::HangUpAt(std::size_t after) {
  std::lock_guard<std::mutex> lock(mutex_);
  hang_up_at_ = after;
}

bool SerialSimulator::HungUp() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return hung_up_;
}

void SerialSimulator::StreamRepeatedly(const std::string& chunk) {
  std::lock_guard<std::mutex> lock(mutex_);
  stream_chunk_ = chunk;
}

void SerialSimulator::StopStreaming() {
  std::lock_guard<std::mutex> lock(mutex_);
  stream_chunk_.clear();
}

// After a hang-up both descriptors are -1, tcgetattr fails and the zeroed structure is returned.
termios SerialSimulator::LineSettings() const {
  termios t{};
  std::lock_guard<std::mutex> lock(mutex_);
  // On the master, tcgetattr reads the terminal's (the slave's) settings.
  tcgetattr(master_ >= 0 ? master_ : keep_open_, &t);
  return t;
}

void SerialSimulator::NoteSettingsAt(std::size_t after) {
  std::lock_guard<std::mutex> lock(mutex_);
  note_settings_at_ = after;
}

bool SerialSimulator::NotedSettings(termios* t) const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (settings_noted_) *t = noted_settings_;
  return settings_noted_;
}

// Call with the lock held. The master does not block, so a full terminal gives EAGAIN and the
// write is tried again for up to one second; what is left then is dropped. Other callers wait for
// the lock meanwhile.
void SerialSimulator::WriteToPort(const std::string& bytes) {
  if (hung_up_) return;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  std::size_t done = 0;
  while (done < bytes.size() && std::chrono::steady_clock::now() < give_up) {
    ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      return;
    }
  }
}

// Runs with the lock held.
void SerialSimulator::SendXoffWhenDue() {
  if (xoff_sent_ || received_.size() < xoff_at_) return;
  WriteToPort(std::string(1, kXoff));
  xoff_sent_ = true;
  // Bytes already waiting in the terminal were sent before the XOFF.
  int waiting = 0;
  if (ioctl(master_, FIONREAD, &waiting) != 0 || waiting < 0) waiting = 0;
  count_at_xoff_ = received_.size() + static_cast<std::size_t>(waiting);
  xon_latest_ = std::chrono::steady_clock::now() + std::chrono::seconds(10) + std::chrono::milliseconds(hold_ms_);
}

// Runs with the lock held, after the bytes from old_size on arrived.
void SerialSimulator::AfterReceiving(std::size_t old_size) {
  for (const auto& [query, reply] : answers_) {
    std::size_t from = old_size >= query.size() ? old_size - query.size() + 1 : 0;
    for (std::size_t at = received_.find(query, from); at != std::string::npos; at = received_.find(query, at + 1)) {
      WriteToPort(reply);
    }
  }
  SendXoffWhenDue();
  if (!settings_noted_ && received_.size() >= note_settings_at_) {
    settings_noted_ = tcgetattr(master_, &noted_settings_) == 0;
  }
  if (!hung_up_ && received_.size() >= hang_up_at_) {
    // The terminal goes away: the port sees a hang-up. keep_open_ goes too,
    // or the terminal would stay up.
    close(master_);
    close(keep_open_);
    master_ = keep_open_ = -1;
    hung_up_ = true;
  }
  arrived_.notify_all();
}

// Runs with the lock held: a status packet of the master, telling that the
// terminal stopped or started the port's output.
void SerialSimulator::HearFlowStatus(unsigned char status) {
  if (!xoff_sent_ || xon_sent_) return;
  if ((status & TIOCPKT_STOP) && !output_stopped_) {
    output_stopped_ = true;
    xon_due_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(hold_ms_);
  }
  if ((status & TIOCPKT_START) && output_stopped_) started_early_ = true;
}

// Runs with the lock held.
void SerialSimulator::SendXonWhenDue() {
  if (!xoff_sent_ || xon_sent_) return;
  const auto now = std::chrono::steady_clock::now();
  if (output_stopped_ ? now < xon_due_ : now < xon_latest_) return;
  xon_sent_ = true;
  WriteToPort(std::string(1, kXon));
}

void SerialSimulator::Run() {
  char buffer[4096];
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    SendXonWhenDue();
    if (!stream_chunk_.empty() && !hung_up_) {
      // Only what the terminal takes now: the stream never blocks the device.
      ssize_t n = write(master_, stream_chunk_.data(), stream_chunk_.size());
      (void)n;
    }
    if (hung_up_ || !reading_) {
      lock.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      lock.lock();
      continue;
    }
    int fd = master_;
    lock.unlock();
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, 2);
    ssize_t n = (p.revents & (POLLIN | POLLPRI)) ? read(fd, buffer, sizeof buffer) : 0;
    lock.lock();
    // In packet mode a read gives one byte of status, or a zero byte before data.
    if (n > 0 && buffer[0] != TIOCPKT_DATA) {
      HearFlowStatus(static_cast<unsigned char>(buffer[0]));
    } else if (n > 1) {
      std::size_t old_size = received_.size();
      received_.append(buffer + 1, static_cast<std::size_t>(n - 1));
      AfterReceiving(old_size);
    } else if (p.revents & (POLLHUP | POLLERR)) {
      lock.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      lock.lock();
    }
  }
}
