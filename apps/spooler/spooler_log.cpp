/*
 * Job lines and program messages share one stream, chosen by Open: stderr or a file opened for
 * appending. Job builds its text and passes it to Line, which adds the prefix and flushes, while
 * Debug goes to stderr whatever was chosen.
 */
#include "apps/spooler/spooler_log.h"

#include <cstdlib>
#include <cstring>

SpoolerLog::~SpoolerLog() {
  // stderr is borrowed, so only a stream that fopen gave is closed.
  if (out_ != nullptr && out_ != stderr) std::fclose(out_);
}

bool SpoolerLog::Open(const std::string& path, std::string* error) {
  const char* flag = std::getenv("TESOUT_DEBUG");
  debug_ = flag != nullptr && std::strcmp(flag, "1") == 0;
  if (path.empty()) {
    out_ = stderr;
    return true;
  }
  out_ = std::fopen(path.c_str(), "a");
  if (out_ == nullptr) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void SpoolerLog::Line(const std::string& text) {
  // Before Open, or after it failed, out_ is null and the text still reaches stderr.
  std::FILE* out = out_ != nullptr ? out_ : stderr;
  std::fprintf(out, "tesout-spooler: %s\n", text.c_str());
  std::fflush(out);
}

namespace {
// Texts from spool files are shown on one line: control bytes become '?'.
std::string Printable(std::string text) {
  for (char& c : text) {
    // Without the cast, a signed char would make bytes from 0x80 up negative and turn UTF-8
    // letters into '?'.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return text;
}
}  // namespace

void SpoolerLog::Job(const std::string& file, const std::string& port, int64_t bytes, double seconds,
                     const std::string& result) {
  char figures[96];
  std::snprintf(figures, sizeof figures, " bytes %lld time %.2f s ", static_cast<long long>(bytes), seconds);
  Line(Printable(file) + " port " + (port.empty() ? std::string("(none)") : Printable(port)) + figures + result);
}

void SpoolerLog::Debug(const std::string& text) {
  if (!debug_) return;
  std::fprintf(stderr, "<<< %s >>>\n", text.c_str());
}
