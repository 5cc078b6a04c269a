#include "pipeline/design_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "pipeline/design_decimal.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits off the next word (or double-quoted text) of s at *pos; the token
// points into s.
bool NextToken(const std::string& s, std::size_t* pos, std::string_view* token) {
  const char* p = s.data() + *pos;
  const char* end = s.data() + s.size();
  while (p < end && IsSpace(*p)) ++p;
  if (p >= end) return false;
  if (*p == '"') {
    const char* close = static_cast<const char*>(std::memchr(p + 1, '"', static_cast<std::size_t>(end - p - 1)));
    if (close == nullptr) return false;
    *token = std::string_view(p + 1, static_cast<std::size_t>(close - p - 1));
    *pos = static_cast<std::size_t>(close + 1 - s.data());
    return true;
  }
  const char* start = p;
  while (p < end && !IsSpace(*p)) ++p;
  *token = std::string_view(start, static_cast<std::size_t>(p - start));
  *pos = static_cast<std::size_t>(p - s.data());
  return true;
}

bool ToNumber(std::string_view t, double* v) {
  if (t.empty()) return false;
  if (ReadPlainDecimal(t.data(), t.size(), v)) return true;
  std::string text(t);
  errno = 0;
  char* end = nullptr;
  double d = std::strtod(text.c_str(), &end);
  // An underflow (a denormal such as 1e-320, or less) is still a number.
  bool overflow = errno == ERANGE && std::fabs(d) >= 1.0;
  if (end == text.c_str() || *end != '\0' || overflow || !std::isfinite(d)) return false;
  *v = d;
  return true;
}

bool ToInt(std::string_view t, int* v) {
  double d = 0;
  if (!ToNumber(t, &d) || d != std::floor(d) || std::fabs(d) > 2147483647.0) return false;
  *v = static_cast<int>(d);
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The commonest design line, "move X Y" or "line X Y" with plain decimals
// (single words, no comment, ending in a newline), read straight from the
// block at p. False for anything else: the line is then read the general
// way, which gives the same command for the lines taken here. *used gets
// the bytes of the line with its newline.
bool ReadPlainMove(const char* p, const char* end, bool* move, double* x, double* y, std::size_t* used) {
  const char* start = p;
  if (end - p < 5 || (std::memcmp(p, "move", 4) != 0 && std::memcmp(p, "line", 4) != 0) || !IsBlank(p[4])) {
    return false;
  }
  *move = p[0] == 'm';
  p += 5;
  double* values[] = {x, y};
  for (double* value : values) {
    while (p < end && IsBlank(*p)) ++p;
    p = ReadPlainDecimalAt(p, end, value);
    // The word must end where the number does.
    if (p == nullptr || p == end || !(IsBlank(*p) || *p == '\r' || *p == '\n')) return false;
  }
  if (p < end && *p == '\r') ++p;
  if (p >= end || *p != '\n') return false;
  *used = static_cast<std::size_t>(p + 1 - start);
  return true;
}

// The line being read, kept between calls so that its memory is reused.
thread_local std::string t_line;

}  // namespace

DesignReader::~DesignReader() = default;

bool DesignReader::Open(const std::string& path) {
  DesignSource* current = DesignSource::CurrentFor(path);
  if (current != nullptr) return Open(current);
  if (!own_.Open(path, &error_)) return false;
  return Open(&own_);
}

bool DesignReader::Open(DesignSource* source) {
  source_ = source;
  path_ = source->path();
  block_.clear();
  block_index_ = block_pos_ = 0;
  at_end_ = false;
  return true;
}

// The next byte of the design; false at the end or on a read error (error_).
bool DesignReader::NextByte(int* c) {
  while (block_pos_ >= block_.size()) {
    if (at_end_) return false;
    if (!source_->ReadBlock(block_index_, &block_, &error_)) {
      at_end_ = true;
      return false;
    }
    at_end_ = block_.size() < DesignSource::kBlockBytes;
    // A byte-order mark at the very start is not part of the first line.
    block_pos_ = block_index_ == 0 && block_.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    ++block_index_;
  }
  *c = static_cast<unsigned char>(block_[block_pos_++]);
  return true;
}

// Takes the line a run of bytes at a time: everything up to the newline
// or the block's end, checked for NUL bytes and the length limit at once.
bool DesignReader::ReadLine(std::string* line) {
  line->clear();
  bool any = false;
  for (;;) {
    if (block_pos_ >= block_.size()) {
      int c;
      if (!NextByte(&c)) return any && error_.empty();
      --block_pos_;  // the byte NextByte took from the new block is read below
    }
    any = true;
    const char* begin = block_.data() + block_pos_;
    std::size_t available = block_.size() - block_pos_;
    const char* newline = static_cast<const char*>(std::memchr(begin, '\n', available));
    std::size_t n = newline != nullptr ? static_cast<std::size_t>(newline - begin) : available;
    // A NUL byte counts where it comes before the byte past the limit.
    std::size_t room = kMaxLine - line->size();
    if (std::memchr(begin, '\0', std::min(n, room + 1)) != nullptr) {
      error_ = path_ + ":" + std::to_string(line_number_ + 1) + ": line contains a NUL byte";
      return false;
    }
    if (n > room) {
      error_ = path_ + ":" + std::to_string(line_number_ + 1) + ": line longer than " +
               std::to_string(kMaxLine) + " characters";
      return false;
    }
    line->append(begin, n);
    block_pos_ += n;
    if (newline != nullptr) {
      ++block_pos_;
      return true;
    }
  }
}

namespace {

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
  return words == 1 || words == 5;
}

bool DesignReader::Next(DesignCommand* command) {
  if (source_ == nullptr || !error_.empty()) return false;
  if (block_pos_ < block_.size()) {
    bool move = false;
    double x = 0, y = 0;
    std::size_t used = 0;
    const char* at = block_.data() + block_pos_;
    if (ReadPlainMove(at, block_.data() + block_.size(), &move, &x, &y, &used)) {
      x *= unit_cm_;
      y *= unit_cm_;
      if (std::fabs(x) <= kMaxLengthCm && std::fabs(y) <= kMaxLengthCm) {
        block_pos_ += used;
        ++line_number_;
        command->op = move ? DesignOp::Move : DesignOp::Line;
        command->x = last_x_ = x;
        command->y = last_y_ = y;
        return true;
      }
    }
  }
  std::string& line = t_line;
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
  std::string_view word;
  if (!NextToken(line, &pos, &word) || (!word.empty() && word[0] == '#')) return true;

  std::string_view t;
  // Reads n lengths (scaled to cm) or plain numbers into out.
  auto numbers = [&](double* out[], int n, bool lengths, const char* expected) {
    for (int i = 0; i < n; ++i) {
      if (!NextToken(line, &pos, &t) || !ToNumber(t, out[i])) {
        *what = std::string("expected ") + expected;
        return false;
      }
      if (lengths) {
        *out[i] *= unit_cm_;
        if (std::fabs(*out[i]) > DesignReader::kMaxLengthCm) {
          *what = "length " + std::string(t) + " is beyond the 100 m a design may span";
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
    std::string_view text;
    if (!NextToken(line, &pos, &text)) {
      *what = std::string("expected ") + expected;
      return false;
    }
    c->name.assign(text);
    return true;
  };

  bool ok = true;
  if (word == "units") {
    if (!NextToken(line, &pos, &t) || (t != "cm" && t != "mm" && t != "in")) {
      *what = "expected units cm, mm or in";
      return false;
    }
    unit_cm_ = t == "cm" ? 1.0 : t == "mm" ? 0.1 : 2.54;
  } else if (word == "move" || word == "line") {
    double* v[] = {&c->x, &c->y};
    bool move = word == "move";
    ok = numbers(v, 2, true, move ? "move X Y" : "line X Y");
    c->op = move ? DesignOp::Move : DesignOp::Line;
  } else if (word == "arc") {
    double* v[] = {&c->x, &c->y, &c->cx, &c->cy};
    ok = numbers(v, 4, true, "arc X Y CX CY cw|ccw");
    if (ok && (!NextToken(line, &pos, &t) || (t != "cw" && t != "ccw"))) {
      *what = "expected arc direction cw or ccw";
      ok = false;
    }
    c->clockwise = t == "cw";
    c->op = DesignOp::Arc;
    c->start_x = last_x_;
    c->start_y = last_y_;
  } else if (word == "line3d") {
    double* v[] = {&c->x, &c->y, &c->z};
    ok = numbers(v, 3, true, "line3d X Y Z");
    c->op = DesignOp::Line3d;
  } else if (word == "pen" || word == "layer") {
    ok = integer(&c->number, word == "pen" ? "pen number" : "layer number");
    c->op = word == "pen" ? DesignOp::Pen : DesignOp::Layer;
  } else if (word == "depth") {
    double* v[] = {&c->depth};
    ok = numbers(v, 1, true, "depth D");
    c->op = DesignOp::Depth;
  } else if (word == "tool") {
    double* v[] = {&c->xy_speed, &c->z_speed, &c->w_speed, &c->dwell};
    ok = name("tool NAME ID TURRET XYSPEED ZSPEED WSPEED DWELL");
    c->library_tool = 0;
    if (ok && IsLibraryToolLine(c->name, line, pos)) {
      // tool lib N [XYSPEED ZSPEED WSPEED DWELL]: the tool of the router's library.
      c->xy_speed = c->z_speed = c->w_speed = c->dwell = 0;
      ok = integer(&c->library_tool, "tool lib N: the number of a tool of the library");
      std::size_t peek = pos;
      if (ok && NextToken(line, &peek, &t) && t[0] != '#') ok = numbers(v, 4, false, "tool speeds XYSPEED ZSPEED WSPEED DWELL");
      ok = ok && ResolveWithLibrary(c, what);
    } else {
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
    *what = "unknown command \"" + std::string(word) + "\" (expected units, move, line, arc, line3d, pen, depth, tool, material or layer)";
    return false;
  }
  if (!ok) return false;
  if (NextToken(line, &pos, &t) && (t.empty() || t[0] != '#')) {
    *what = "unexpected \"" + std::string(t) + "\" at the end of the line";
    return false;
  }
  if (word == "units") return true;
  if (!CheckRanges(*c, what)) return false;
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
  while (reader.Next(&command)) {
  }
  *error = reader.error();
  return error->empty();
}
