#include "transport/spool_job_state.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "platform/files/file_io.h"

namespace transport {
namespace {

constexpr std::size_t kMostRecordBytes = 8192;

// A value on one line: line breaks and other control characters become blanks.
std::string OneLine(const std::string& value) {
  std::string line = value;
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return line;
}

bool ParseNumber(const std::string& text, int64_t* value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long n = std::strtoll(text.c_str(), &end, 10);
  if (*end != '\0' || errno != 0 || n < 0) return false;
  *value = n;
  return true;
}

bool IsKnownState(const std::string& state) {
  return state == kJobWaiting || state == kJobSending || state == kJobSent || state == kJobFailed;
}

}  // namespace

std::string SpoolStatePath(const std::string& spool_path) { return spool_path + kSpoolStateSuffix; }

int64_t SpoolClockNs() {
  struct timespec t = {};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::string FormatSpoolJobState(const SpoolJobState& s) {
  std::string text;
  auto add = [&text](const char* key, const std::string& value) { text += std::string(key) + " " + OneLine(value) + "\n"; };
  add("state", s.state);
  add("reason", s.reason);
  add("port", s.port_text);
  add("plotter", s.plotter_name);
  add("document", s.document_path);
  add("bytes", std::to_string(s.body_bytes));
  add("sent", std::to_string(s.sent_bytes));
  add("changed", std::to_string(s.changed_ns));
  add("spooler", std::to_string(s.spooler_pid));
  return text;
}

bool ParseSpoolJobState(const std::string& whole, SpoolJobState* s) {
  *s = SpoolJobState{};
  const std::string text = whole.substr(0, kMostRecordBytes);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) break;  // a line without its end is not taken
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    const std::string key = line.substr(0, blank), value = OneLine(line.substr(blank + 1));
    if (key == "state") s->state = IsKnownState(value) ? value : "";
    else if (key == "reason") s->reason = value;
    else if (key == "port") s->port_text = value;
    else if (key == "plotter") s->plotter_name = value;
    else if (key == "document") s->document_path = value;
    else if (key == "bytes") ParseNumber(value, &s->body_bytes);
    else if (key == "sent") ParseNumber(value, &s->sent_bytes);
    else if (key == "changed") ParseNumber(value, &s->changed_ns);
    else if (key == "spooler") ParseNumber(value, &s->spooler_pid);
  }
  return !s->state.empty();
}

bool WriteSpoolJobState(const std::string& spool_path, SpoolJobState state, std::string* error) {
  state.changed_ns = SpoolClockNs();
  const std::string text = FormatSpoolJobState(state);
  files::Replacement record;
  if (!record.Create(SpoolStatePath(spool_path), "spool-state-", files::LinkRule::kRefuse, error)) return false;
  if (!files::WriteAll(record.fd(), text.data(), text.size())) {
    *error = SpoolStatePath(spool_path) + ": cannot be written";
    return false;
  }
  return record.Commit(error);
}

bool ReadSpoolJobState(const std::string& spool_path, SpoolJobState* state) {
  int fd = open(SpoolStatePath(spool_path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  struct stat st;
  if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    close(fd);
    return false;
  }
  if (fd < 0) return false;
  std::string text(kMostRecordBytes, '\0');
  long long got = files::ReadAt(fd, text.data(), text.size(), 0);
  close(fd);
  if (got < 0) return false;
  text.resize(static_cast<std::size_t>(got));
  return ParseSpoolJobState(text, state);
}

}  // namespace transport
