#include "apps/tesout/dialog_script.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/window.h"

namespace {

using ui::script::Action;

bool ParseNumber(const std::string& word, int* value) {
  // An empty word needs its own test, as strtol would leave end at the terminator and the word
  // would pass for 0. "12x" fails because end stops at the x.
  if (word.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long n = std::strtol(word.c_str(), &end, 10);
  if (*end != '\0' || errno != 0 || n < INT_MIN || n > INT_MAX) return false;
  *value = static_cast<int>(n);
  return true;
}

// "check": a click on the box when its state differs, as a user would; a
// hidden or disabled box is left alone and logged.
Action CheckAction(int id, bool on) {
  // The id and state are captured by value, since the action runs after this function has
  // returned; the dialog is looked up only then.
  return Action::Call([id, on] {
    HWND dialog = ui::ActiveModalDialog();
    HWND box = ui::GetDlgItem(dialog, id);
    if (box == nullptr || !ui::IsWindowVisible(box) || !ui::IsWindowEnabled(box)) {
      ui::script::AddLogLine("script: check " + std::to_string(id) + " dropped: no visible, enabled box");
      return;
    }
    // A click flips the box, so it is sent only when the state is wrong.
    if ((ui::IsDlgButtonChecked(dialog, id) != 0) != on) ui::SendDlgItemMessage(dialog, id, BM_CLICK, 0, 0);
  });
}

}  // namespace

bool QueueScriptLine(const std::string& line, std::string* error) {
  std::istringstream in(line);
  std::string verb, id_word;
  in >> verb;
  if (verb.empty() || verb[0] == '#') return true;
  if (verb == "close") {
    ui::script::Queue(Action::Close());
    return true;
  }
  in >> id_word;
  int id = 0;
  // A missing id leaves the word empty, which ParseNumber refuses.
  if (!ParseNumber(id_word, &id)) {
    *error = "\"" + verb + "\" needs a control id";
    return false;
  }
  if (verb == "click") {
    ui::script::Queue(Action::Click(id));
  } else if (verb == "type") {
    std::string text;
    // Only one space separates the id from the text; further ones belong to it, so two spaces
    // before "ab" type " ab". With nothing after the id the text is empty.
    if (in.peek() == ' ') in.get();
    std::getline(in, text);
    ui::script::Queue(Action::Type(id, text));
  } else if (verb == "select" || verb == "check") {
    std::string value_word;
    in >> value_word;
    int value = 0;
    if (!ParseNumber(value_word, &value) || value < 0 || (verb == "check" && value > 1)) {
      *error = verb == "check" ? "\"check\" needs 0 or 1" : "\"select\" needs an item number";
      return false;
    }
    ui::script::Queue(verb == "check" ? CheckAction(id, value == 1) : Action::Select(id, value));
  } else {
    *error = "unknown action \"" + verb + "\" (type, click, select, check, close)";
    return false;
  }
  return true;
}

bool QueueDialogScript(const std::string& path, std::string* error) {
  std::ifstream file(path);
  if (!file) {
    *error = path + ": the script cannot be read";
    return false;
  }
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string problem;
    if (!QueueScriptLine(line, &problem)) {
      *error = path + ":" + std::to_string(number) + ": " + problem;
      return false;
    }
  }
  // Nobody else works the windows, even when they show on a display.
  ui::script::SetScriptIsTheUser(true);
  return true;
}
