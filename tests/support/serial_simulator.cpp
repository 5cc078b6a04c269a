/*
 * Plays the device end of a pseudo-terminal: one thread polls the master, appends what it reads to
 * a log and then reacts to the new total with replies, an XOFF or a hang-up. The test steers it
 * from outside by setting thresholds, replies and flags under the one mutex that guards all shared
 * state. Set them before the port sends, because replies and thresholds are looked at only when
 * new bytes arrive.
 */
#include "support/serial_simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <stdlib.h>
#include <unistd.h>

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
  int flags = fcntl(master_, F_GETFL);
  fcntl(master_, F_SETFL, flags | O_NONBLOCK);
  // The thread starts last, since Run uses the descriptors at once.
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

// Works once per simulator, as xoff_sent_ is never reset. If `after` is already reached, the XOFF
// goes out with the next bytes that arrive.
void SerialSimulator::XoffAt(std::size_t after, int hold_ms) {
  std::lock_guard<std::mutex> lock(mutex_);
  xoff_at_ = after;
  hold_ms_ = hold_ms;
}

// With 105 bytes counted at the XOFF and 108 at the XON, the result is 3.
std::size_t SerialSimulator::BytesWhileHeld() const {
  std::lock_guard<std::mutex> lock(mutex_);
  if (count_at_xon_ == static_cast<std::size_t>(-1)) return count_at_xon_;
  return count_at_xon_ - count_at_xoff_;
}

std::size_t SerialSimulator::CountAtXoff() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_at_xoff_;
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

// Runs with the lock held, after the bytes from old_size on arrived.
void SerialSimulator::AfterReceiving(std::size_t old_size) {
  for (const auto& [query, reply] : answers_) {
    // Starts at the earliest place where a match must end in the new bytes. With 10 old bytes and
    // a 3-byte query the search begins at 8; a match at 7 ended at byte 9 and was answered before.
    // A query split over two reads is thus found, and found once.
    std::size_t from = old_size >= query.size() ? old_size - query.size() + 1 : 0;
    for (std::size_t at = received_.find(query, from); at != std::string::npos; at = received_.find(query, at + 1)) {
      WriteToPort(reply);
    }
  }
  if (!xoff_sent_ && received_.size() >= xoff_at_) {
    WriteToPort(std::string(1, kXoff));
    xoff_sent_ = true;
    // Bytes already waiting in the terminal were sent before the XOFF.
    int waiting = 0;
    if (ioctl(master_, FIONREAD, &waiting) != 0 || waiting < 0) waiting = 0;
    // With 100 bytes received and 5 waiting the count is 105, so those 5 are not blamed on the
    // port as sent during the hold.
    count_at_xoff_ = received_.size() + static_cast<std::size_t>(waiting);
    xon_due_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(hold_ms_);
  }
  if (!hung_up_ && received_.size() >= hang_up_at_) {
    // The terminal goes away: the port sees a hang-up. keep_open_ goes too,
    // or the terminal would stay up.
    close(master_);
    close(keep_open_);
    // The -1 keeps the destructor from closing the descriptors a second time.
    master_ = keep_open_ = -1;
    hung_up_ = true;
  }
  arrived_.notify_all();
}

void SerialSimulator::Run() {
  char buffer[4096];
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stop_) {
    // count_at_xon_ doubles as the mark that the XON is still to come, so it goes out once. The
    // count is taken before the write, or bytes released by the XON could be included.
    if (xoff_sent_ && count_at_xon_ == static_cast<std::size_t>(-1) && std::chrono::steady_clock::now() >= xon_due_) {
      count_at_xon_ = received_.size();
      WriteToPort(std::string(1, kXon));
    }
    if (!stream_chunk_.empty() && !hung_up_) {
      // Only what the terminal takes now: the stream never blocks the device.
      ssize_t n = write(master_, stream_chunk_.data(), stream_chunk_.size());
      (void)n;
    }
    // The lock is dropped while sleeping so that the test can change the state. The loop goes on,
    // so a due XON and the stream are still sent while reading is stopped.
    if (hung_up_ || !reading_) {
      lock.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      lock.lock();
      continue;
    }
    // The copy stays valid without the lock: only this thread closes the master while it runs. The
    // 2 ms poll limit bounds how long a stop or a due XON waits.
    int fd = master_;
    lock.unlock();
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, 2);
    ssize_t n = (p.revents & POLLIN) ? read(fd, buffer, sizeof buffer) : 0;
    lock.lock();
    if (n > 0) {
      std::size_t old_size = received_.size();
      received_.append(buffer, static_cast<std::size_t>(n));
      AfterReceiving(old_size);
    } else if (p.revents & (POLLHUP | POLLERR)) {
      // A hang-up makes poll return at once, so the sleep keeps the loop from spinning.
      lock.unlock();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      lock.lock();
    }
  }
}
