// Notices of the substitute host about its settings (a file refused, a
// count capped): each goes to the debug log at once and waits in a queue
// for the program, which shows it to the user (tesout: one line on stderr).
#pragma once

#include <string>
#include <vector>

namespace substitute {

// Logs text as a debug line and queues it (the queue keeps the newest 64);
// control characters are shown as \xNN.
void HostNotice(const std::string& text);
// The queued notices, oldest first; the queue is empty afterwards.
std::vector<std::string> TakeHostNotices();

}  // namespace substitute
