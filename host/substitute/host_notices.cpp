#include "host/substitute/host_notices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>

namespace substitute {
namespace {

constexpr std::size_t kKeptNotices = 64;

std::deque<std::string>& Queue() {
  static std::deque<std::string> queue;
  return queue;
}

// The debug log: stderr when TESOUT_DEBUG=1. The text is data, never a format.
void WriteDebugLine(const std::string& text) {
  const char* debug = std::getenv("TESOUT_DEBUG");
  if (debug == nullptr || std::strcmp(debug, "1") != 0) return;
  std::fputs("<<< ", stderr);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputs(" >>>\r\n", stderr);
}

// Control characters (a path read from a file may hold any byte) shown as
// \xNN, so that nothing reaches a terminal as an escape sequence.
std::string Printable(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c != 0x7f) {
      out += static_cast<char>(c);
      continue;
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", c);
    out += hex;
  }
  return out;
}

}  // namespace

void HostNotice(const std::string& text) {
  std::string shown = Printable(text);
  WriteDebugLine(shown);
  std::deque<std::string>& queue = Queue();
  queue.push_back(std::move(shown));
  while (queue.size() > kKeptNotices) queue.pop_front();
}

std::vector<std::string> TakeHostNotices() {
  std::deque<std::string>& queue = Queue();
  std::vector<std::string> notices(queue.begin(), queue.end());
  queue.clear();
  return notices;
}

}  // namespace substitute
