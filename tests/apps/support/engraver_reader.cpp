/*
 * Walks the command stream line by line, carrying the current position from one command to the
 * next, so that each motion gets both a start and an end. Mode lines and ordinary comments only
 * steer the walk, while travels, cuts and the end mark become moves for the checker. Reading stops
 * at the first line it does not understand, and the moves before it stay in the vector.
 */
#include "support/engraver_reader.h"

#include <cstdlib>
#include <sstream>

namespace {

// The numbers after the command word; false when one is not a number.
bool Numbers(const std::string& text, std::vector<double>* values) {
  std::stringstream words(text);
  values->clear();
  for (std::string word; words >> word;) {
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    // The whole word must be a number, so "1.5x" is refused.
    if (end == word.c_str() || *end != '\0') return false;
    values->push_back(v);
  }
  return true;
}

}  // namespace

bool ReadEngraverCommands(const std::string& bytes, std::vector<MachineMove>* moves, std::string* error) {
  Point3 at;
  bool absolute = false;
  std::size_t start = 0;
  for (int number = 1; start < bytes.size(); ++number) {
    std::size_t end = bytes.find("\r\n", start);
    std::string line = bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? bytes.size() : end + 2;
    auto fail = [&](const char* what) {
      *error = "line " + std::to_string(number) + " \"" + line + "\": " + what;
      return false;
    };
    // A final "\r\n" leaves nothing to read and ends the loop; only text after it gets here.
    if (end == std::string::npos) return fail("no line end");
    MachineMove m;
    m.source = line;
    m.from = at;
    m.to = at;
    // Comments are handled before the check for a closing ';', which they need not have.
    if (line.rfind(";", 0) == 0) {
      if (line != ";ENGRAVE END") continue;
      m.kind = MachineMove::kEnd;
      moves->push_back(m);
      continue;
    }
    if (line.empty() || line.back() != ';') return fail("no ';' at its end");
    std::string body = line.substr(0, line.size() - 1);
    if (body == "ABS") {
      absolute = true;
      continue;
    }
    if (body == "MODE 3D" || body == "MODE 2D") continue;
    std::size_t space = body.find(' ');
    std::string word = body.substr(0, space);
    std::vector<double> v;
    if (space == std::string::npos || !Numbers(body.substr(space + 1), &v)) return fail("not a command with numbers");
    // Without ABS the numbers could not be taken as positions, so the first motion must follow it.
    if (!absolute) return fail("a position before ABS");
    if (word == "M" && v.size() == 2) {
      m.kind = MachineMove::kTraverse;
      m.to = {v[0], v[1], at.z};
    } else if (word == "L" && v.size() == 2) {
      m.kind = MachineMove::kFeed;
      m.to = {v[0], v[1], at.z};
    } else if (word == "L3" && v.size() == 3) {
      m.kind = MachineMove::kFeed;
      m.to = {v[0], v[1], v[2]};
    } else if (word == "Z" && (v.size() == 1 || v.size() == 2)) {
      m.kind = MachineMove::kFeed;
      // Only the height changes: from 1,2,0 the line "Z 0.2 5;" leads to 1,2,0.2, and the 5 is
      // ignored.
      m.to.z = v[0];
    } else {
      return fail("unknown command");
    }
    at = m.to;
    moves->push_back(m);
  }
  return true;
}
