// The text of one profile (ini) file, parsed for reading and editing with the
// semantics of the classic profile API:
// - section and key names compare without regard to case; the first section
//   and the first key of a name win when a file repeats them;
// - a value loses its surrounding blanks, then one pair of surrounding double
//   quotes (quotes keep the blanks inside them);
// - lines starting with ';' are comments; there are no comments after values
//   (device templates may contain ';');
// - an edit changes or adds exactly one line and keeps every other line,
//   comment, blank line, order and line end (added lines take the line end
//   most of the file's lines have), so a text is written back as it was read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace substitute {

class ProfileFile {
 public:
  ProfileFile() = default;
  // Parses text (any mix of "\n" and "\r\n" line ends); text past the first
  // 1 GiB is ignored (the settings reader hands over at most 4 MiB).
  explicit ProfileFile(std::string_view text);

  // The value of section/key, or nullopt when the key is absent.
  std::optional<std::string> Find(std::string_view section, std::string_view key) const;
  // The value, or def when the key is absent.
  std::string GetString(std::string_view section, std::string_view key, std::string_view def) const;
  // The value's leading signed decimal number (0 when it starts otherwise);
  // def when the key is absent or its value is empty.
  int GetInt(std::string_view section, std::string_view key, int def) const;

  // Sets section/key to value, adding the key at the end of its section, or
  // the section at the end of the file. Returns false, changing nothing, for
  // names or values that cannot be stored on one line (line breaks, a section
  // name with ']', a key with '=' or starting with ';' or '[', empty names).
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  // Removes section/key's line; false when it was absent.
  bool Remove(std::string_view section, std::string_view key);

  // The names of the keys of a section, in file order (first spelling).
  std::vector<std::string> Keys(std::string_view section) const;

  // The text of the file as it would be written.
  std::string Serialize() const;

 private:
  // A line of the file as a span of text_, so that a file of many short
  // lines costs a few words a line. Edits append their lines' text.
  struct Line {
    std::uint32_t start = 0;        // offset of the line's text, without its line end
    std::uint32_t length = 0;       // bytes
    std::uint32_t name_start = 0;   // offset of the section or key name
    std::uint32_t name_length = 0;  // bytes
    bool is_section = false;
    bool is_key = false;
    bool crlf = false;              // ends with "\r\n" (else "\n")
  };
  // Appends text as a line's text and classifies it.
  Line AddLine(std::string_view text);
  std::string_view TextOf(const Line& line) const { return std::string_view(text_).substr(line.start, line.length); }
  std::string_view NameOf(const Line& line) const {
    return std::string_view(text_).substr(line.name_start, line.name_length);
  }
  // Index of the first header of section, or npos.
  std::size_t FindSection(std::string_view section) const;
  // Index of key's line within the section starting at header, or npos.
  std::size_t FindKey(std::size_t header, std::string_view key) const;
  // One past the last line of the section starting at header.
  std::size_t SectionEnd(std::size_t header) const;

  std::string text_;             // the lines' texts
  std::vector<Line> lines_;
  bool crlf_ = false;            // lines added end with "\r\n"
  bool final_newline_ = true;    // the text ends with a line end
};

// The value as stored on a key line's right-hand side: blanks around it and
// one pair of surrounding double quotes removed.
std::string UnquoteProfileValue(std::string_view raw);
// The leading signed decimal number of text (after blanks); 0 when text does
// not start with one; saturates at the int range.
int ParseLeadingInt(std::string_view text);
// Copies at most size-1 characters of text into buffer and terminates it;
// returns the number of characters copied (0, nothing written, when size < 1).
int CopyToBuffer(std::string_view text, char* buffer, int size);
// Case-insensitive equality of ASCII names.
bool SameName(std::string_view a, std::string_view b);

}  // namespace substitute
