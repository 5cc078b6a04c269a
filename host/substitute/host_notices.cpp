/*
 * Escapes each notice once, then gives the same text to the debug log and to a bounded queue,
 * which TakeHostNotices hands over and empties.
 */
#include "host/substitute/host_notices.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <utility>

#include "platform/ui/terminal_text.h"

namespace substitute {
namespace {

constexpr std::size_t kKeptNotices = 64;

std::deque<std::string>& Queue() {
  // Built at first use, so a notice raised during static initialisation already finds a queue.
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


}  // namespace

void HostNotice(const std::string& text) {
  std::string shown = ui::EscapeForTerminal(text);
  WriteDebugLine(shown);
  std::deque<std::string>& queue = Queue();
  // When 64 notices are waiting, the next one pushes out the oldest.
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
