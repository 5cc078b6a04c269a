/*
 * Holds an ini file as a list of line records that refer by offset into one text buffer, so
 * comments, blank lines, order and line ends survive an edit. AddLine appends a line's text and
 * classifies it, but the caller places the record in the list. Set and Remove change the list and
 * leave superseded text unused in the buffer. Serialize writes just what the list refers to, in
 * list order.
 */
#include "host/substitute/profile_file.h"

#include <climits>
#include <cstring>
#include <unordered_set>

namespace substitute {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Folds ASCII letters only and ignores the locale; other bytes must match exactly.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::string UnquoteProfileValue(std::string_view raw) {
  std::string_view v = Trim(raw);
  // Only one pair of quotes is taken off, and blanks inside it stay. The size test keeps a lone
  // quote from counting as both ends.
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  return std::string(v);
}

// Reads an optional sign and the digits after it, stopping at the first other character: "12abc"
// gives 12 and "abc" gives 0.
int ParseLeadingInt(std::string_view text) {
  std::string_view s = Trim(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  long long value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // Held at INT_MAX + 1 after each digit, so long input cannot overflow. The extra one lets
    // "-2147483648" come out exactly; without a minus sign, the same value is cut to 2147483647
    // below.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  if (value < INT_MIN) value = INT_MIN;
  return static_cast<int>(value);
}

// Returns the number of characters copied without the terminator: "hello" into a buffer of 4
// stores "hel" and returns 3. With no buffer or no room, nothing is written.
int CopyToBuffer(std::string_view text, char* buffer, int size) {
  if (buffer == nullptr || size < 1) return 0;
  std::size_t n = text.size();
  if (n > static_cast<std::size_t>(size - 1)) n = static_cast<std::size_t>(size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

ProfileFile::Line ProfileFile::AddLine(std::string_view text) {
  Line line;
  line.start = static_cast<std::uint32_t>(text_.size());
  line.length = static_cast<std::uint32_t>(text.size());
  // The file's usual line end is the default; callers that know better overwrite it.
  line.crlf = crlf_;
  text_.append(text);
  // Taken after the append, which may move the buffer. Records hold offsets, not pointers, for the
  // same reason.
  std::string_view all(text_);
  std::string_view t = Trim(all.substr(line.start, line.length));
  auto name = [&](std::string_view n) {
    // For "  Key = 5" appended at offset 100, the name starts at 102 and has length 3.
    line.name_start = static_cast<std::uint32_t>(n.data() - all.data());
    line.name_length = static_cast<std::uint32_t>(n.size());
  };
  if (t.empty() || t.front() == ';') return line;
  if (t.front() == '[') {
    std::size_t close = t.find(']');
    // A '[' line without ']' becomes neither section nor key, even if it contains '='; it is just
    // carried along.
    if (close != std::string_view::npos) {
      line.is_section = true;
      name(Trim(t.substr(1, close - 1)));
    }
    return line;
  }
  std::size_t eq = t.find('=');
  if (eq == std::string_view::npos) return line;
  std::string_view key = Trim(t.substr(0, eq));
  // A line such as "=5" has no name to look up and is kept as plain text.
  if (key.empty()) return line;
  line.is_key = true;
  name(key);
  return line;
}

ProfileFile::ProfileFile(std::string_view text) {
  constexpr std::size_t kMaxText = std::size_t{1} << 30;  // keeps every offset within 32 bits
  if (text.size() > kMaxText) text = text.substr(0, kMaxText);
  text_.reserve(text.size());
  std::size_t crlf = 0, lf = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view raw = end == std::string_view::npos ? text : text.substr(0, end);
    bool crlf_end = false;
    if (end != std::string_view::npos) {
      crlf_end = !raw.empty() && raw.back() == '\r';
      if (crlf_end) raw.remove_suffix(1);
      ++(crlf_end ? crlf : lf);
    }
    lines_.push_back(AddLine(raw));
    lines_.back().crlf = crlf_end;
    // Overwritten for each line, so in the end it tells whether the last one was terminated.
    final_newline_ = end != std::string_view::npos;
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  // The commoner line end is used for added lines, and a tie goes to a bare line feed. Lines
  // already in the file keep their own, so a mixed file stays mixed.
  crlf_ = crlf > lf;
  // The last line gets a line end only when a line is added after it.
  if (!final_newline_ && !lines_.empty()) lines_.back().crlf = crlf_;
}

// The first section of that name is the one used; a repeated header further down is not looked at.
std::size_t ProfileFile::FindSection(std::string_view section) const {
  std::string_view name = Trim(section);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].is_section && SameName(NameOf(lines_[i]), name)) return i;
  }
  return kNone;
}

// Gives the index of the next header, or the number of lines for the last section, so the range is
// half-open.
std::size_t ProfileFile::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && !lines_[i].is_section) ++i;
  return i;
}

std::size_t ProfileFile::FindKey(std::size_t header, std::string_view key) const {
  std::string_view name = Trim(key);
  std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    if (lines_[i].is_key && SameName(NameOf(lines_[i]), name)) return i;
  }
  return kNone;
}

std::optional<std::string> ProfileFile::Find(std::string_view section, std::string_view key) const {
  std::size_t header = FindSection(section);
  if (header == kNone) return std::nullopt;
  std::size_t at = FindKey(header, key);
  if (at == kNone) return std::nullopt;
  std::string_view text = TextOf(lines_[at]);
  // A key line has at least one '=' and its name contains none, so the value starts after the
  // first; later ones belong to the value.
  return UnquoteProfileValue(text.substr(text.find('=') + 1));
}

std::string ProfileFile::GetString(std::string_view section, std::string_view key, std::string_view def) const {
  std::optional<std::string> value = Find(section, key);
  return value ? *value : std::string(def);
}

int ProfileFile::GetInt(std::string_view section, std::string_view key, int def) const {
  std::optional<std::string> value = Find(section, key);
  // "Speed=" gives the default, like a missing key, but "Speed=abc" gives 0.
  if (!value || value->empty()) return def;
  return ParseLeadingInt(*value);
}

bool ProfileFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::string_view s = Trim(section), k = Trim(key);
  // A line break in any part would split the entry into two lines when the file is read again.
  if (s.empty() || k.empty() || HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
  // The parser ends a section name at the first ']', so such a name could not be found again.
  if (s.find(']') != std::string_view::npos) return false;
  // An '=' would cut the key short, and a leading ';' or '[' would make the line read back as a
  // comment or a header.
  if (k.find('=') != std::string_view::npos || k.front() == ';' || k.front() == '[') return false;

  std::size_t header = FindSection(s);
  if (header == kNone) {
    // A new section goes at the end, set off by a blank line.
    if (!lines_.empty() && !Trim(TextOf(lines_.back())).empty()) lines_.push_back(AddLine(""));
    lines_.push_back(AddLine("[" + std::string(s) + "]"));
    lines_.push_back(AddLine(std::string(k) + "=" + std::string(value)));
    // The new key is now the last line and must end with a line break, even if the file did not.
    final_newline_ = true;
    return true;
  }
  std::size_t at = FindKey(header, k);
  if (at != kNone) {
    // Keep the key's spelling and the blanks around '=' as the file has them.
    std::string_view old = TextOf(lines_[at]);
    // For "Speed = 10" the '=' is at 6 and start moves from 7 to 8, so writing 20 gives "Speed =
    // 20".
    std::size_t start = old.find('=') + 1;
    while (start < old.size() && IsBlank(old[start])) ++start;
    // Built as a separate string because old refers to the buffer that AddLine is about to extend.
    std::string changed = std::string(old.substr(0, start)) + std::string(value);
    // Saved first, since the new record comes with the file's usual line end instead of this
    // line's.
    bool crlf = lines_[at].crlf;
    lines_[at] = AddLine(changed);
    lines_[at].crlf = crlf;
    return true;
  }
  // After the section's last non-blank line, so blank separators stay below.
  std::size_t insert = SectionEnd(header);
  while (insert > header + 1 && Trim(TextOf(lines_[insert - 1])).empty()) --insert;
  // With the header at 4, keys at 5 and 6, a blank at 7 and the next header at 8, insert has moved
  // from 8 to 7.
  Line added = AddLine(std::string(k) + "=" + std::string(value));
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insert), added);
  // The size has already grown by one, so this tests whether the added line is now the last.
  if (insert == lines_.size() - 1) final_newline_ = true;
  return true;
}

bool ProfileFile::Remove(std::string_view section, std::string_view key) {
  std::size_t header = FindSection(section);
  if (header == kNone) return false;
  std::size_t at = FindKey(header, key);
  if (at == kNone) return false;
  // Drops only the record; the line's text stays in the buffer, where nothing refers to it any
  // more.
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

std::vector<std::string> ProfileFile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  std::size_t header = FindSection(section);
  if (header == kNone) return keys;
  std::size_t end = SectionEnd(header);
  std::unordered_set<std::string> seen;  // lower-case names
  for (std::size_t i = header + 1; i < end; ++i) {
    if (!lines_[i].is_key) continue;
    std::string_view key = NameOf(lines_[i]);
    std::string lower(key);
    for (char& c : lower) c = Lower(c);
    // Names that differ only in case are listed once, in the spelling and position of the first,
    // which is also the one FindKey returns.
    if (seen.insert(std::move(lower)).second) keys.emplace_back(key);
  }
  return keys;
}

std::string ProfileFile::Serialize() const {
  std::string out;
  // Each line adds at most two bytes of line end, so this is enough to avoid growing the string.
  out.reserve(text_.size() + lines_.size() * 2);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    out += TextOf(lines_[i]);
    // The last line gets its end only when the file had one or an edit called for it, so an
    // unterminated file stays so.
    if (i + 1 < lines_.size() || final_newline_) out += lines_[i].crlf ? "\r\n" : "\n";
  }
  return out;
}

}  // namespace substitute
