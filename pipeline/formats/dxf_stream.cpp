#include "pipeline/formats/dxf_stream.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/trim_space.h"

namespace {

// As TrimSpace, for the C locale's blanks, without asking the locale.
std::string_view TrimBlanks(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsGroupCode(std::string_view s) {
  if (s.empty() || s.size() > 6) return false;
  std::size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
}

// The number of a group code (IsGroupCode holds).
int GroupCodeNumber(std::string_view s) {
  const bool negative = s[0] == '-';
  int n = 0;
  for (std::size_t i = negative ? 1 : 0; i < s.size(); ++i) n = n * 10 + (s[i] - '0');
  return negative ? -n : n;
}

// Group codes whose values are real numbers (coordinates, distances, angles).
bool IsRealCode(int code) {
  return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
         (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059);
}

// Group codes whose values are integers.
bool IsIntegerCode(int code) {
  return (code >= 60 && code <= 99) || (code >= 160 && code <= 179) || (code >= 270 && code <= 289) ||
         (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 420 && code <= 429) ||
         (code >= 440 && code <= 459) || (code >= 1060 && code <= 1071);
}

// The groups whose value dxflib takes as the number of items to come and
// allocates for at once.
bool IsCountGroup(DxfLineBuffer::Counts entity, int code) {
  switch (entity) {
    case DxfLineBuffer::Counts::LwPolyline: return code == 90;
    case DxfLineBuffer::Counts::Spline: return code == 72 || code == 73 || code == 74;
    case DxfLineBuffer::Counts::Leader: return code == 76;
    default: return false;
  }
}

// The fewest bytes an item of a count takes in the file: one group
// ("40\n0\n").
constexpr long long kItemBytes = 5;

bool IsFiniteNumber(std::string_view s, double* v) {
  const char* begin = s.data() + (!s.empty() && s[0] == '+' ? 1 : 0);
  const char* end = s.data() + s.size();
  auto [at, fault] = std::from_chars(begin, end, *v);
  return begin != end && fault == std::errc() && at == end && std::isfinite(*v);
}

}  // namespace

bool DxfLineBuffer::Fault(const std::string& reason) {
  if (fault_.empty()) fault_ = std::to_string(line_) + ": " + reason;
  return false;
}

// The line's bytes up to its '\n', a block at a time.
bool DxfLineBuffer::ReadLine() {
  text_.clear();
  std::string_view view = bytes_->Peek();
  if (view.empty()) return bytes_->error().empty() ? false : Fault(bytes_->error());
  ++line_;
  bool ended = false;
  while (!view.empty()) {
    // Group lines are short: a byte loop finds their end sooner than a
    // search would, looking for a NUL on the way.
    const std::size_t room = kMaxLine - text_.size();
    const std::size_t most = std::min(view.size(), room + 1);
    std::size_t n = 0;
    while (n < most && view[n] != '\n' && view[n] != '\0') ++n;
    if (n < most && view[n] == '\0') return Fault("a NUL byte (a binary DXF is not read)");
    if (n > room) return Fault("a line longer than 4096 characters");
    text_.append(view.data(), n);
    ended = n < view.size() && view[n] == '\n';
    bytes_->Consume(n + (ended ? 1 : 0));
    if (ended) break;
    view = bytes_->Peek();
  }
  if (!ended && !bytes_->error().empty()) return Fault(bytes_->error());
  text_.push_back('\n');
  std::string_view t = TrimBlanks(text_);
  if (code_line_) {
    if (first_group_ && line_ == 1 && text_.compare(0, 18, "AutoCAD Binary DXF") == 0) {
      return Fault("a binary DXF is not read; save the drawing as ASCII DXF");
    }
    if (t.empty() && !ended) return false;
    if (!IsGroupCode(t)) return Fault("\"" + std::string(t.substr(0, 40)) + "\" is not a DXF group code");
    if (first_group_ && t != "0" && t != "999") return Fault("not a DXF file (it does not start with a group 0 or 999)");
    first_group_ = false;
    code_.assign(t);
    code_number_ = GroupCodeNumber(t);
    after_zero_ = t == "0";
    if (after_zero_) {
      previous_zero_line_ = zero_line_;
      zero_line_ = line_;
    }
  } else {
    // CheckValue cuts a long text in text_: its value is kept here.
    std::string long_value;
    if (text_.size() > kParserLine + 1) {
      long_value.assign(t);
      t = long_value;
    }
    if (!CheckValue(t)) return false;
    if (after_zero_) {
      entity_.assign(t);
      counts_ = entity_ == "LWPOLYLINE" ? Counts::LwPolyline
                : entity_ == "SPLINE"   ? Counts::Spline
                : entity_ == "LEADER"   ? Counts::Leader
                                        : Counts::None;
    }
    if (after_zero_ && t == "EOF") seen_eof_ = true;
    if (code_number_ == 9 && code_ == "9") {
      in_insunits_ = t == "$INSUNITS";
    } else if (in_insunits_ && code_ == "70") {
      insunits_ = std::atoi(std::string(t).c_str());
      in_insunits_ = false;
    }
  }
  code_line_ = !code_line_;
  return true;
}

bool DxfLineBuffer::CheckValue(std::string_view value) {
  const int code = code_number_;
  bool number = IsRealCode(code) || IsIntegerCode(code);
  if (IsRealCode(code) && !IsFiniteNumber(value, &real_)) {
    return Fault("the value \"" + std::string(value.substr(0, 40)) + "\" of group " + code_ + " is not a number");
  }
  if (text_.size() > kParserLine + 1) {
    if (number) return Fault("the value of group " + code_ + " is longer than " + std::to_string(kParserLine) + " characters");
    // A text value is cut where a UTF-8 character starts.
    std::size_t keep = kParserLine;
    while (keep > 0 && (static_cast<unsigned char>(text_[keep]) & 0xC0) == 0x80) --keep;
    text_.resize(keep);
    text_.push_back('\n');
  }
  return IsCountGroup(counts_, code) ? CheckCount(std::string(value)) : true;
}

bool DxfLineBuffer::CheckCount(const std::string& value) {
  errno = 0;
  char* end = nullptr;
  long long count = std::strtoll(value.c_str(), &end, 10);
  long long remaining = bytes_->Remaining();
  long long most = remaining < 0 ? kMaxCount : std::min(kMaxCount, remaining / kItemBytes);
  std::string what = "the count \"" + value.substr(0, 40) + "\" of group " + code_ + " of the " + entity_;
  if (end == value.c_str() || count < 0) return Fault(what + " is not a count");
  if (errno == ERANGE || count > most) return Fault(what + " is more than the drawing can hold");
  return true;
}

const std::string* DxfLineBuffer::NextLine() {
  if (!fault_.empty() || seen_eof_ || !ReadLine()) return nullptr;
  return &text_;
}

DxfLineBuffer::int_type DxfLineBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (!fault_.empty() || seen_eof_ || !ReadLine()) return traits_type::eof();
  setg(text_.data(), text_.data(), text_.data() + text_.size());
  return traits_type::to_int_type(*gptr());
}

bool DxfLineBuffer::CheckEnd() {
  if (!fault_.empty()) return false;
  if (first_group_) return Fault("an empty file is no DXF drawing");
  if (!seen_eof_) return Fault("the drawing ends without its EOF group");
  return true;
}
