/*
 * Compares output with a stored file, or overwrites that file when the environment asks for it,
 * and reports a mismatch by line instead of dumping both texts.
 */
#include "support/e2e_golden.h"

#include <cstdlib>
#include <cstring>

#include "support/e2e_process.h"

namespace {

// Only the exact value "1" turns updating on; "0" or "yes" still compares.
bool Updating() {
  const char* v = std::getenv("TESOUT_UPDATE_GOLDEN");
  return v != nullptr && std::strcmp(v, "1") == 0;
}

// The line of s that starts at start, without its newline.
std::string LineAt(const std::string& s, std::size_t start) {
  std::size_t end = s.find('\n', start);
  return s.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

std::string GoldenPath(const std::string& name) { return SourcePath("tests/apps/golden/" + name); }

::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& actual) {
  const std::string path = GoldenPath(name);
  if (Updating()) {
    if (!WriteWholeFile(path, actual)) return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess() << "rewrote " << path;
  }
  if (!FileExists(path)) {
    return ::testing::AssertionFailure() << path << " does not exist (run with TESOUT_UPDATE_GOLDEN=1 to create it)";
  }
  return SameBytes(name, ReadWholeFile(path), actual);
}

::testing::AssertionResult SameBytes(const std::string& label, const std::string& expected, const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  std::size_t at = 0, line = 1, line_start = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
    if (expected[at] == '\n') {
      ++line;
      line_start = at + 1;
    }
    ++at;
  }
  return ::testing::AssertionFailure() << label << " differs at line " << line << " (expected " << expected.size()
                                       << " bytes, output " << actual.size() << " bytes)\n  expected: \""
                                       << LineAt(expected, line_start) << "\"\n  output:   \""
                                       << LineAt(actual, line_start) << "\"";
}
