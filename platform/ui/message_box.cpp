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
std::string OneLine(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += "\\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      out += "\\n";
    } else {
      out += text[i];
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
