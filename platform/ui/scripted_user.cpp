// The scripted user's store: queued actions and answers, the environment's
// answers, the log, and the delivery of actions to their dialogs.
#include "platform/ui/scripted_user.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>

#include "platform/ui/dialog.h"
#include "platform/ui/headless_backend.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window_internal.h"

namespace ui {
namespace detail {
namespace {

struct ScriptState {
  std::deque<script::Action> actions;
  int head_rounds = 0;  // rounds the next action has waited
  std::deque<int> answers;
  std::map<LPARAM, script::Action> posted;
  LPARAM next_number = 1;
  std::vector<std::string> log;
  bool environment_read = false;
  std::string environment;  // TESOUT_ANSWERS as last read
  std::vector<std::string> environment_names;
  std::size_t environment_next = 0;
  bool script_is_the_user = false;
};

// Built on first use, so it does not depend on the order in which static objects are initialised.
ScriptState& State() {
  static ScriptState state;
  return state;
}

std::string Trim(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// TESOUT_ANSWERS, re-read when it changes (a new value starts from its first name).
void ReadEnvironment(ScriptState& s) {
  const char* value = std::getenv("TESOUT_ANSWERS");
  std::string text = value != nullptr ? value : "";
  // An unset variable counts as an empty one. While the text is unchanged, environment_next keeps
  // its place in the list.
  if (s.environment_read && text == s.environment) return;
  s.environment_read = true;
  s.environment = text;
  s.environment_names.clear();
  s.environment_next = 0;
  // Without this return the loop would store one empty name for an empty text.
  if (text.empty()) return;
  std::size_t start = 0;
  for (;;) {
    std::size_t comma = text.find(',', start);
    // For the last name comma is npos, and substr cuts the oversized count at the end of the text.
    // "Yes,,No" gives "Yes", "" and "No".
    s.environment_names.push_back(Trim(text.substr(start, comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

// The newest open dialog of that template (any open dialog: the active one).
HWND ResolveTarget(const script::Action& action) {
  if (action.dialog.empty()) {
    if (HWND modal = ActiveModalDialog()) return modal;
  }
  std::vector<WindowPtr> all = AllWindows();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    const WindowPtr& w = *it;
    if (w->kind != WindowKind::Dialog || w->ended) continue;
    // An unnamed action takes only a visible modeless dialog here, as modal ones were tried above.
    // A named one matches by template alone, modal or hidden dialogs included.
    if (action.dialog.empty() ? (!w->modal && w->visible) : SameNoCase(w->template_name, action.dialog)) {
      return w->handle;
    }
  }
  return nullptr;
}

}  // namespace

// A result of 0 means that the script has no choice and the box takes its default button.
int NextBoxAnswer() {
  ScriptState& s = State();
  if (!s.answers.empty()) {
    int answer = s.answers.front();
    s.answers.pop_front();
    return answer;
  }
  ReadEnvironment(s);
  if (s.environment_next >= s.environment_names.size()) return 0;
  // The position moves on before the name is checked, so an empty or unknown name still uses up
  // one box.
  const std::string& name = s.environment_names[s.environment_next++];
  if (name.empty()) return 0;
  int answer = ResultFromName(name);
  if (answer == 0) {
    std::fprintf(stderr, "tesout: TESOUT_ANSWERS names no button \"%s\"; the default button is taken\n", name.c_str());
  }
  return answer;
}

// Looks only at the next action and ignores after_rounds, so it is true while that action is still
// counting rounds. The condition has to match the one in ScriptPumpRound.
bool ScriptCanAct() {
  ScriptState& s = State();
  if (s.actions.empty()) return false;
  const script::Action& next = s.actions.front();
  return ResolveTarget(next) != nullptr || (next.kind == script::Action::Kind::Call && next.dialog.empty());
}

// Posts at most one action per call, so later actions wait behind the first even if their own
// dialogs are open.
void ScriptPumpRound() {
  ScriptState& s = State();
  if (s.actions.empty()) return;
  const script::Action& next = s.actions.front();
  HWND target = ResolveTarget(next);
  // Returning before the count means that rounds without the dialog do not add to head_rounds. A
  // Call that names no dialog needs no window and goes on with a null target.
  if (target == nullptr && !(next.kind == script::Action::Kind::Call && next.dialog.empty())) return;
  // With After(2), two calls raise head_rounds to 1 and 2, and the third posts the action.
  if (s.head_rounds < next.after_rounds) {
    ++s.head_rounds;
    return;
  }
  LPARAM number = s.next_number++;
  // Moving out of the front empties what next refers to, and pop_front ends its life, so next must
  // not be used from here on.
  s.posted.emplace(number, std::move(s.actions.front()));
  s.actions.pop_front();
  s.head_rounds = 0;
  PostMessage(target, kScriptMessage, 0, number);
}

// Hands over each posted action once: the entry is erased, and a second call with the same number
// gets nullopt. The caller owns the result, so running it may queue further actions without
// disturbing it.
std::optional<script::Action> TakePostedAction(LPARAM number) {
  ScriptState& s = State();
  auto it = s.posted.find(number);
  if (it == s.posted.end()) return std::nullopt;
  script::Action action = std::move(it->second);
  s.posted.erase(it);
  return action;
}

}  // namespace detail

namespace script {

using detail::State;

Action Action::Type(int id, std::string text) {
  Action a;
  a.kind = Kind::Type;
  a.id = id;
  a.text = std::move(text);
  return a;
}

Action Action::Click(int id) {
  Action a;
  a.kind = Kind::Click;
  a.id = id;
  return a;
}

Action Action::Select(int id, int index) {
  Action a;
  a.kind = Kind::Select;
  a.id = id;
  a.index = index;
  return a;
}

Action Action::DoubleClick(int id, int index) {
  Action a = Select(id, index);
  a.kind = Kind::DoubleClick;
  return a;
}

Action Action::Scroll(int id, int code, int position) {
  Action a;
  a.kind = Kind::Scroll;
  a.id = id;
  a.code = code;
  a.index = position;
  return a;
}

Action Action::DragThumb(int id, int position) { return Scroll(id, -1, position); }

// The key travels in the id field, which holds a control id for the other kinds.
Action Action::Key(int key) {
  Action a;
  a.kind = Kind::Key;
  a.id = key;
  return a;
}

Action Action::Close() {
  Action a;
  a.kind = Kind::Close;
  return a;
}

Action Action::Call(std::function<void()> function) {
  Action a;
  a.kind = Kind::Call;
  a.call = std::move(function);
  return a;
}

void Queue(Action action) { State().actions.push_back(std::move(action)); }

void QueueAnswer(int result) { State().answers.push_back(result); }

// The name is turned into a result now, not when the box opens. A null name is treated as an empty
// one.
void QueueAnswer(const char* name) { State().answers.push_back(detail::ResultFromName(name != nullptr ? name : "")); }

// Actions already posted but not yet taken are no longer counted.
size_t PendingActions() { return State().actions.size(); }

size_t PendingAnswers() { return State().answers.size(); }

// Refers to the live log, so later lines show up in it and ClearLog empties it.
const std::vector<std::string>& Log() { return State().log; }

std::vector<std::string> BoxLog() {
  std::vector<std::string> boxes;
  for (const std::string& line : State().log) {
    // Searching backwards from position 0 can match only at the start of the line.
    if (line.rfind("box: ", 0) == 0) boxes.push_back(line);
  }
  return boxes;
}

void AddLogLine(std::string line) { State().log.push_back(std::move(line)); }

void ClearLog() { State().log.clear(); }

void SetScriptIsTheUser(bool only) { State().script_is_the_user = only; }

bool ScriptIsTheUser() { return State().script_is_the_user; }

// Also drops posted actions and restarts their numbers at 1.
void Reset() { State() = detail::ScriptState{}; }

}  // namespace script
}  // namespace ui
