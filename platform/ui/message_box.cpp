// Message boxes: the button sets, their names, and the one-line log of
// every box shown.
#include "platform/ui/message_box.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/backend.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/window_internal.h"

namespace ui {
namespace detail {
namespace {

struct NamedResult {
  int result;
  const char* name;
};

constexpr NamedResult kResults[] = {{IDOK, "OK"},       {IDCANCEL, "Cancel"}, {IDABORT, "Abort"}, {IDRETRY, "Retry"},
                                    {IDIGNORE, "Ignore"}, {IDYES, "Yes"},       {IDNO, "No"}};

// Caption and text on one line: line breaks become "\n".
void AppendHex(std::string* out, unsigned char byte) {
  static const char kDigits[] = "0123456789abcdef";
  *out += "\\x";
  *out += kDigits[byte >> 4];
  *out += kDigits[byte & 15];
}

// Length of the well-formed UTF-8 sequence at text[i] (0 when it is not one)
// and its code point.
std::size_t Utf8Sequence(const std::string& text, std::size_t i, unsigned* code) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b = byte(i);
  std::size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
  if (n == 0 || i + n > text.size()) return 0;
  unsigned c = b & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF)) return 0;
  *code = c;
  return n;
}

// A box as one log line: line breaks as "\n"; control characters, C1
// controls, bidirectional overrides and bytes that are not UTF-8 as "\xNN",
// so a text quoting outside input cannot drive the terminal.
std::string OneLine(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (b == '\r') {
      out += "\\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (b == '\n') {
      out += "\\n";
    } else if (b == '\t' || (b >= 0x20 && b < 0x7F)) {
      out += static_cast<char>(b);
    } else if (b < 0x80) {
      AppendHex(&out, b);
    } else {
      unsigned code = 0;
      std::size_t n = Utf8Sequence(text, i, &code);
      bool harmful = (code >= 0x80 && code <= 0x9F) || (code >= 0x202A && code <= 0x202E) ||
                     (code >= 0x2066 && code <= 0x2069);
      if (n == 0 || harmful) {
        for (std::size_t k = 0; k < (n == 0 ? 1 : n); ++k) AppendHex(&out, static_cast<unsigned char>(text[i + k]));
        if (n > 1) i += n - 1;
      } else {
        out.append(text, i, n);
        i += n - 1;
      }
    }
  }
  return out;
}

}  // namespace

std::vector<int> BoxButtons(unsigned flags) {
  switch (flags & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};  // MB_OK and sets this window system does not offer
  }
}

int DefaultBoxButton(unsigned flags) {
  std::vector<int> buttons = BoxButtons(flags);
  std::size_t index = (flags & MB_DEFMASK) >> 8;
  return buttons[index < buttons.size() ? index : 0];
}

int ResultFromName(std::string name) {
  name = Lower(std::move(name));
  for (const NamedResult& r : kResults) {
    if (name == Lower(r.name)) return r.result;
  }
  return 0;
}

}  // namespace detail

using namespace detail;

int MessageBox(HWND owner, const char* text, const char* caption, unsigned flags) {
  MessageBoxRequest box{owner, text != nullptr ? text : "", caption != nullptr ? caption : "Error", flags};
  int answer = CurrentBackend().ShowMessageBox(box);
  std::vector<int> buttons = BoxButtons(flags);
  if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end()) {
    if (answer != 0) {
      std::fprintf(stderr, "tesout: the answer %s is not a button of this box; its default button is taken\n",
                   ResultName(answer));
    }
    answer = DefaultBoxButton(flags);
  }
  std::string line = "box: " + OneLine(box.caption) + " | " + OneLine(box.text) + " | " + ButtonNames(flags) + " -> " +
                     ResultName(answer);
  std::fprintf(stderr, "%s\n", line.c_str());
  script::AddLogLine(line);
  return answer;
}

bool MessageBeep(unsigned type) {
  CurrentBackend().Beep(type);
  return true;
}

std::string ButtonNames(unsigned flags) {
  std::string names;
  for (int b : BoxButtons(flags)) {
    if (!names.empty()) names += ' ';
    names += ResultName(b);
  }
  return names;
}

const char* ResultName(int result) {
  for (const NamedResult& r : kResults) {
    if (r.result == result) return r.name;
  }
  return "";
}

}  // namespace ui
