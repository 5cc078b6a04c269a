/*
 * Turns design text into checked commands, one for each successful Next, after Open has chosen the
 * source. Next has ReadLine collect a line from bytes that NextByte takes out of the source's
 * blocks, then ParseLine splits it into words, scales lengths to centimetres and checks the
 * result. The unit and the last end point carry over from line to line, so lines must be parsed in
 * file order. An error is kept in error_ and stops Next from then on.
 */
#include "apps/tesout/design_reader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {

// Splits off the next word (or double-quoted text) of s at *pos.
bool NextToken(const std::string& s, std::size_t* pos, std::string* token) {
  // *pos moves only on success, so after a failure the caller still stands where it was.
  std::size_t i = *pos;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
  if (i >= s.size()) return false;
  token->clear();
  if (s[i] == '"') {
    std::size_t end = s.find('"', i + 1);
    if (end == std::string::npos) return false;
    token->assign(s, i + 1, end - i - 1);
    *pos = end + 1;
    return true;
  }
  std::size_t start = i;
  while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') ++i;
  token->assign(s, start, i - start);
  *pos = i;
  return true;
}

bool ToNumber(const std::string& t, double* v) {
  if (t.empty()) return false;
  // strtod sets errno only on trouble, so a value left by an earlier call would look like an
  // overflow.
  errno = 0;
  char* end = nullptr;
  double d = std::strtod(t.c_str(), &end);
  // An underflow (a denormal such as 1e-320, or less) is still a number.
  bool overflow = errno == ERANGE && std::fabs(d) >= 1.0;
  // *end refuses trailing text, as in "12mm"; isfinite refuses "inf" and "nan", which strtod
  // accepts.
  if (end == t.c_str() || *end != '\0' || overflow || !std::isfinite(d)) return false;
  *v = d;
  return true;
}

bool ToInt(const std::string& t, int* v) {
  double d = 0;
  // Going through double lets "3.0" and "1e3" pass as integers while "2.5" fails. The bound comes
  // before the cast, which is undefined for a value int cannot hold.
  if (!ToNumber(t, &d) || d != std::floor(d) || std::fabs(d) > 2147483647.0) return false;
  *v = static_cast<int>(d);
  return true;
}

}  // namespace

DesignReader::~DesignReader() = default;

bool DesignReader::Open(const std::string& path) {
  DesignSource* current = DesignSource::CurrentFor(path);
  // Sharing the current source lets ReadBlock compare each block with the hash of its first
  // reading, and lets a piped design, which can be read only once, be read again from its private
  // copy.
  if (current != nullptr) return Open(current);
  if (!own_.Open(path, &error_)) return false;
  return Open(&own_);
}

bool DesignReader::Open(DesignSource* source) {
  source_ = source;
  path_ = source->path();
  // An empty block with position 0 makes the first NextByte load block 0.
  block_.clear();
  block_index_ = block_pos_ = 0;
  at_end_ = false;
  return true;
}

// The next byte of the design; false at the end or on a read error (error_).
bool DesignReader::NextByte(int* c) {
  // A loop, because a loaded block can hold nothing to return: a design of exactly two full blocks
  // gives an empty third one, which sets at_end_ and ends the next round.
  while (block_pos_ >= block_.size()) {
    if (at_end_) return false;
    if (!source_->ReadBlock(block_index_, &block_, &error_)) {
      at_end_ = true;
      return false;
    }
    // ReadBlock fills a block unless the data ends, so a short block is the last.
    at_end_ = block_.size() < DesignSource::kBlockBytes;
    // A byte-order mark at the very start is not part of the first line.
    block_pos_ = block_index_ == 0 && block_.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    ++block_index_;
  }
  *c = static_cast<unsigned char>(block_[block_pos_++]);
  return true;
}

bool DesignReader::ReadLine(std::string* line) {
  line->clear();
  bool any = false;
  int c;
  while (NextByte(&c)) {
    any = true;
    if (c == '\n') return true;
    if (c == '\0') {
      // Next counts a line after it has been read, so the line in progress is line_number_ + 1.
      error_ = path_ + ":" + std::to_string(line_number_ + 1) + ": line contains a NUL byte";
      return false;
    }
    if (line->size() >= kMaxLine) {
      error_ = path_ + ":" + std::to_string(line_number_ + 1) + ": line longer than " +
               std::to_string(kMaxLine) + " characters";
      return false;
    }
    line->push_back(static_cast<char>(c));
  }
  // A last line without a newline still counts; a read error also ends the loop, and then the
  // partial line must not be parsed.
  return any && error_.empty();
}

namespace {

// Shared by all readers; while it is null, "tool lib N" lines are refused.
LibraryToolResolver g_library_resolver = nullptr;

bool ResolveWithLibrary(DesignCommand* c, std::string* what) {
  if (g_library_resolver != nullptr) return g_library_resolver(c, what);
  *what = "tool lib " + std::to_string(c->library_tool) + ": no tool library is available";
  return false;
}

int CountWords(const std::string& line, std::size_t pos) {
  int words = 0;
  bool in_word = false;
  for (std::size_t i = pos; i < line.size() && line[i] != '#'; ++i) {
    bool blank = line[i] == ' ' || line[i] == '\t' || line[i] == '\r';
    if (!blank && !in_word) ++words;
    in_word = !blank;
  }
  return words;
}

}  // namespace

void SetLibraryToolResolver(LibraryToolResolver resolver) { g_library_resolver = resolver; }

bool IsLibraryToolLine(const std::string& name, const std::string& line, std::size_t pos) {
  if (name != "lib") return false;
  int words = CountWords(line, pos);
  // "tool lib 5" leaves one word and "tool lib 5 10 2 300 0" five; "tool lib 1 2 10 5 300 0"
  // leaves six and is an ordinary tool named lib.
  return words == 1 || words == 5;
}

bool DesignReader::Next(DesignCommand* command) {
  if (source_ == nullptr || !error_.empty()) return false;
  std::string line;
  line.reserve(128);
  while (ReadLine(&line)) {
    ++line_number_;
    bool has = false;
    std::string what;
    if (!ParseLine(line, command, &has, &what)) {
      error_ = path_ + ":" + std::to_string(line_number_) + ": " + what;
      return false;
    }
    if (has) return true;
  }
  return false;
}

bool DesignReader::ParseLine(const std::string& line, DesignCommand* c, bool* has, std::string* what) {
  *has = false;
  std::size_t pos = 0;
  std::string word;
  // A # starts a comment only at the beginning of a word here.
  if (!NextToken(line, &pos, &word) || word[0] == '#') return true;

  std::string t;
  // Reads n lengths (scaled to cm) or plain numbers into out.
  auto numbers = [&](double* out[], int n, bool lengths, const char* expected) {
    // Starts at the shared pos and advances it, so calls must follow the order of the words on the
    // line.
    for (int i = 0; i < n; ++i) {
      if (!NextToken(line, &pos, &t) || !ToNumber(t, out[i])) {
        *what = std::string("expected ") + expected;
        return false;
      }
      if (lengths) {
        *out[i] *= unit_cm_;
        // The limit applies after scaling: 200000 in mm becomes 20000 cm and is refused, while
        // 5000 in mm is 500 cm and passes.
        if (std::fabs(*out[i]) > DesignReader::kMaxLengthCm) {
          *what = "length " + t + " is beyond the 100 m a design may span";
          return false;
        }
      }
    }
    return true;
  };
  auto integer = [&](int* out, const char* expected) {
    if (!NextToken(line, &pos, &t) || !ToInt(t, out)) {
      *what = std::string("expected ") + expected;
      return false;
    }
    return true;
  };
  auto name = [&](const char* expected) {
    if (!NextToken(line, &pos, &c->name)) {
      *what = std::string("expected ") + expected;
      return false;
    }
    return true;
  };

  bool ok = true;
  if (word == "units") {
    if (!NextToken(line, &pos, &t) || (t != "cm" && t != "mm" && t != "in")) {
      *what = "expected units cm, mm or in";
      return false;
    }
    // Affects later lines only; with "units in", a length of 2 becomes 5.08 cm.
    unit_cm_ = t == "cm" ? 1.0 : t == "mm" ? 0.1 : 2.54;
  } else if (word == "move" || word == "line") {
    double* v[] = {&c->x, &c->y};
    ok = numbers(v, 2, true, (word + " X Y").c_str());
    c->op = word == "move" ? DesignOp::Move : DesignOp::Line;
  } else if (word == "arc") {
    double* v[] = {&c->x, &c->y, &c->cx, &c->cy};
    ok = numbers(v, 4, true, "arc X Y CX CY cw|ccw");
    if (ok && (!NextToken(line, &pos, &t) || (t != "cw" && t != "ccw"))) {
      *what = "expected arc direction cw or ccw";
      ok = false;
    }
    c->clockwise = t == "cw";
    c->op = DesignOp::Arc;
    // The line gives no start point, so it is the end of the last motion command, or 0,0 before
    // any.
    c->start_x = last_x_;
    c->start_y = last_y_;
  } else if (word == "line3d") {
    double* v[] = {&c->x, &c->y, &c->z};
    ok = numbers(v, 3, true, "line3d X Y Z");
    c->op = DesignOp::Line3d;
  } else if (word == "pen" || word == "layer") {
    ok = integer(&c->number, (word + " number").c_str());
    c->op = word == "pen" ? DesignOp::Pen : DesignOp::Layer;
  } else if (word == "depth") {
    double* v[] = {&c->depth};
    ok = numbers(v, 1, true, "depth D");
    c->op = DesignOp::Depth;
  } else if (word == "tool") {
    double* v[] = {&c->xy_speed, &c->z_speed, &c->w_speed, &c->dwell};
    ok = name("tool NAME ID TURRET XYSPEED ZSPEED WSPEED DWELL");
    // Callers reuse the command, so the number of an earlier library tool must be cleared.
    c->library_tool = 0;
    if (ok && IsLibraryToolLine(c->name, line, pos)) {
      // tool lib N [XYSPEED ZSPEED WSPEED DWELL]: the tool of the router's library.
      c->xy_speed = c->z_speed = c->w_speed = c->dwell = 0;
      ok = integer(&c->library_tool, "tool lib N: the number of a tool of the library");
      // Looks ahead on a copy of pos: if speeds follow, numbers must read the first of them again;
      // if not, they stay 0.
      std::size_t peek = pos;
      if (ok && NextToken(line, &peek, &t) && t[0] != '#') ok = numbers(v, 4, false, "tool speeds XYSPEED ZSPEED WSPEED DWELL");
      // Resolved last, so the resolver sees the speeds the line gave, or zeros.
      ok = ok && ResolveWithLibrary(c, what);
    } else {
      // && runs left to right and stops at the first failure, which keeps the reads in word order
      // and the first message in *what.
      ok = ok && integer(&c->number, "tool identifier") && integer(&c->turret, "tool turret number") &&
           numbers(v, 4, false, "tool speeds XYSPEED ZSPEED WSPEED DWELL");
    }
    c->op = DesignOp::Tool;
  } else if (word == "material") {
    double* v[] = {&c->thickness};
    ok = name("material NAME ID THICKNESS") && integer(&c->number, "material identifier") &&
         numbers(v, 1, true, "material thickness");
    c->op = DesignOp::Material;
  } else {
    *what = "unknown command \"" + word + "\" (expected units, move, line, arc, line3d, pen, depth, tool, material or layer)";
    return false;
  }
  if (!ok) return false;
  // Extra words are refused, as in "move 1 2 3", but a comment may follow.
  if (NextToken(line, &pos, &t) && t[0] != '#') {
    *what = "unexpected \"" + t + "\" at the end of the line";
    return false;
  }
  if (word == "units") return true;
  if (!CheckRanges(*c, what)) return false;
  // Done after the range check, so a refused command does not move the point the next arc starts
  // from. A 3-D line counts with its X and Y.
  if (c->op == DesignOp::Move || c->op == DesignOp::Line || c->op == DesignOp::Arc || c->op == DesignOp::Line3d) {
    last_x_ = c->x;
    last_y_ = c->y;
  }
  *has = true;
  return true;
}

bool ValidateDesign(const std::string& path, std::string* error) {
  DesignReader reader;
  if (!reader.Open(path)) {
    *error = reader.error();
    return false;
  }
  DesignCommand command;
  // Next returns false both at the end and on an error; the error text tells them apart.
  while (reader.Next(&command)) {
  }
  *error = reader.error();
  return error->empty();
}
