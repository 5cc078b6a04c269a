#include "pipeline/formats/dxf_stream.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/trim_space.h"

namespace {

bool IsGroupCode(const std::string& s) {
  if (s.empty() || s.size() > 6) return false;
  std::size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  }
  return true;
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
bool IsCountGroup(const std::string& entity, const std::string& code) {
  if (entity == "LWPOLYLINE") return code == "90";
  if (entity == "SPLINE") return code == "72" || code == "73" || code == "74";
  if (entity == "LEADER") return code == "76";
  return false;
}

// The fewest bytes an item of a count takes in the file: one group
// ("40\n0\n").
constexpr long long kItemBytes = 5;

bool IsFiniteNumber(const std::string& s) {
  const char* begin = s.data() + (!s.empty() && s[0] == '+' ? 1 : 0);
  const char* end = s.data() + s.size();
  double v = 0;
  auto [at, fault] = std::from_chars(begin, end, v);
  return begin != end && fault == std::errc() && at == end && std::isfinite(v);
}

}  // namespace

bool DxfLineBuffer::Fault(const std::string& reason) {
  if (fault_.empty()) fault_ = std::to_string(line_) + ": " + reason;
  return false;
}

bool DxfLineBuffer::ReadLine() {
  text_.clear();
  int c = bytes_->Next();
  if (c < 0) return bytes_->error().empty() ? false : Fault(bytes_->error());
  ++line_;
  for (; c >= 0 && c != '\n'; c = bytes_->Next()) {
    if (c == 0) return Fault("a NUL byte (a binary DXF is not read)");
    if (text_.size() >= kMaxLine) return Fault("a line longer than 4096 characters");
    text_.push_back(static_cast<char>(c));
  }
  if (c < 0 && !bytes_->error().empty()) return Fault(bytes_->error());
  text_.push_back('\n');
  std::string t(TrimSpace(text_));
  if (code_line_) {
    if (first_group_ && line_ == 1 && text_.compare(0, 18, "AutoCAD Binary DXF") == 0) {
      return Fault("a binary DXF is not read; save the drawing as ASCII DXF");
    }
    if (t.empty() && c < 0) return false;
    if (!IsGroupCode(t)) return Fault("\"" + t.substr(0, 40) + "\" is not a DXF group code");
    if (first_group_ && t != "0" && t != "999") return Fault("not a DXF file (it does not start with a group 0 or 999)");
    first_group_ = false;
    code_ = t;
    after_zero_ = t == "0";
    if (after_zero_) {
      previous_zero_line_ = zero_line_;
      zero_line_ = line_;
    }
  } else {
    if (!CheckValue(t)) return false;
    if (after_zero_) entity_ = t;
    if (after_zero_ && t == "EOF") seen_eof_ = true;
    if (code_ == "9") {
      in_insunits_ = t == "$INSUNITS";
    } else if (in_insunits_ && code_ == "70") {
      insunits_ = std::atoi(t.c_str());
      in_insunits_ = false;
    }
  }
  code_line_ = !code_line_;
  return true;
}

bool DxfLineBuffer::CheckValue(const std::string& value) {
  int code = std::atoi(code_.c_str());
  bool number = IsRealCode(code) || IsIntegerCode(code);
  if (IsRealCode(code) && !IsFiniteNumber(value)) {
    return Fault("the value \"" + value.substr(0, 40) + "\" of group " + code_ + " is not a number");
  }
  if (text_.size() > kParserLine + 1) {
    if (number) return Fault("the value of group " + code_ + " is longer than " + std::to_string(kParserLine) + " characters");
    // A text value is cut where a UTF-8 character starts.
    std::size_t keep = kParserLine;
    while (keep > 0 && (static_cast<unsigned char>(text_[keep]) & 0xC0) == 0x80) --keep;
    text_.resize(keep);
    text_.push_back('\n');
  }
  return IsCountGroup(entity_, code_) ? CheckCount(value) : true;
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
