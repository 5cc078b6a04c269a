// The scripted user of the headless backend (and of any backend when the
// script is all the user does: SetScriptIsTheUser): tests (and the
// command-line host, through TESOUT_ANSWERS) say in advance what the user
// will do, and read afterwards what the user was shown.
//
// Box answers: QueueAnswer adds one; a box takes the first queued answer,
// else the next name of TESOUT_ANSWERS (comma-separated button names,
// case-insensitive, consumed in order; an empty name or one the box does not
// offer means its default button), else its default button.
//
// Dialog actions run in order. An action may name the template of the dialog
// it is for (else it acts on the innermost modal dialog, or the newest
// modeless one) and a number of pump rounds to let pass first, counted while
// it is the next action and its dialog is open — so a test can click Cancel
// of a modeless dialog while a loop polls. An action reaches its dialog as
// a queued message, through the pump of whoever runs it. Like a real user it
// cannot type into, click or select in a hidden or disabled control: such an
// action is dropped and logged.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace ui::script {

struct Action {
  enum class Kind { Type, Click, Select, DoubleClick, Scroll, Key, Close, Call };
  Kind kind = Kind::Click;
  int id = 0;                 // control id (Key: the key: a character, VK_RETURN, VK_ESCAPE)
  std::string text;           // Type
  int index = 0;              // Select, DoubleClick: item; Scroll: position
  int code = 0;               // Scroll: SB_* request, or -1 for a whole drag to index
  std::string dialog;         // template name of the target; "" = the active dialog
  int after_rounds = 0;
  std::function<void()> call;  // Call

  // Focus control id and replace its text by text (up to its limit).
  static Action Type(int id, std::string text);
  // Click a button (or toolbar button with that command id).
  static Action Click(int id);
  // Select item index of a list or combo box (the user's choice: notifies).
  static Action Select(int id, int index);
  static Action DoubleClick(int id, int index);
  // A scroll request (SB_LINEUP...) on a scroll bar; position for thumb codes.
  static Action Scroll(int id, int code, int position = 0);
  // Drag the thumb to position: SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL.
  static Action DragThumb(int id, int position);
  // A key in the dialog: VK_RETURN, VK_ESCAPE or a mnemonic character.
  static Action Key(int key);
  // The close box: WM_CLOSE.
  static Action Close();
  // Anything else the user does (runs inside the pump, like input would).
  static Action Call(std::function<void()> function);

  Action& In(std::string template_name) { dialog = std::move(template_name); return *this; }
  Action& After(int rounds) { after_rounds = rounds; return *this; }
};

void Queue(Action action);
void QueueAnswer(int result);          // IDOK, IDYES...
void QueueAnswer(const char* name);    // "Yes", "cancel"...
size_t PendingActions();
size_t PendingAnswers();

// What the user saw and did, one line each ("box: ...", "beep: 48",
// "script: click 2 in TESTDLG", "dialog TESTDLG: nothing scripted left, cancelled").
const std::vector<std::string>& Log();
std::vector<std::string> BoxLog();     // the "box: " lines only
void AddLogLine(std::string line);
void ClearLog();

// The script is all the user does (a TESOUT_SCRIPT): on every backend the
// script's actions reach their windows, the boxes take the scripted
// answers, the window system's own file dialogs run (not the system's),
// and once nothing is left to act on, a wait for input ends as it does
// headless (the open dialog is cancelled, the message loop quits), so that
// a script on a display nobody sits at cannot wait for ever.
void SetScriptIsTheUser(bool only);
bool ScriptIsTheUser();

// Forgets the script, the answers and the log, and reads TESOUT_ANSWERS
// afresh from its first name.
void Reset();

}  // namespace ui::script
