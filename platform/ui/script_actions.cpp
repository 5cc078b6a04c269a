// What a scripted user's action does when it reaches its dialog: the same
// controls, notifications and focus changes as the user's hand would cause.
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/headless_backend.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"
#include "platform/ui/window_internal.h"

namespace ui::detail {
namespace {

using resources::ControlKind;
using script::Action;

// The dialog an action is aimed at, with the phrase that names it in the log. A null dialog goes
// with an empty phrase.
struct Target {
  HWND dialog;
  std::string where;  // " in TEMPLATE"
};

void Say(const std::string& line) { script::AddLogLine("script: " + line); }

// The control the action is for, or null after logging why it cannot act.
WindowPtr Reachable(const Target& t, const std::string& what, int id) {
  // The tests run in this order because the later ones use the record, which must exist first. A
  // disabled dialog blocks its controls as well, as it would for the user's hand.
  WindowPtr c = Find(GetDlgItem(t.dialog, id));
  std::string why = !c                                             ? "there is no such control"
                    : !IsWindowVisible(c->handle)                  ? "the control is hidden"
                    : !c->enabled || !IsWindowEnabled(t.dialog)    ? "the control is disabled"
                                                                   : "";
  if (why.empty()) return c;
  Say(what + t.where + " not done: " + why);
  return nullptr;
}

void Refuse(const Target& t, const std::string& what, const std::string& why) {
  Say(what + t.where + " not done: " + why);
}

// Replaces the control's whole text instead of inserting at the caret. Refusals come before the
// focus change, so a refused action leaves the dialog untouched.
void TypeText(const Target& t, const Action& a) {
  std::string what = "type \"" + a.text + "\" into " + std::to_string(a.id);
  WindowPtr c = Reachable(t, what, a.id);
  if (!c) return;
  bool edit = c->control_kind == ControlKind::Edit;
  bool combo_edit = c->control_kind == ControlKind::ComboBox && (c->style & resources::kDropDownList) == 0;
  if (!edit && !combo_edit) return Refuse(t, what, "the control takes no typing");
  if (edit && (c->style & resources::kReadOnly) != 0) return Refuse(t, what, "the control is read-only");
  Say(what + t.where);
  SetFocus(c->handle);
  // Cuts the text to the control's limit as typing would: a limit of 3 turns "abcde" into "abc". A
  // negative limit counts as 0.
  std::string text = a.text.substr(0, static_cast<std::size_t>(std::max(c->text_limit, 0)));
  if (edit) {
    SetText(c, text);
    c->modified = true;
    // Leaves the caret behind the last character with nothing selected, as after typing.
    c->selection_start = c->selection_end = static_cast<int>(c->text.size());
  } else {
    // The text goes straight into the record, so the parent is told of the edit explicitly.
    c->text = text;
    NotifyParent(c, CBN_EDITCHANGE);
  }
}

// A toolbar of the dialog with a button for command.
WindowPtr ToolbarWith(HWND dialog, int command) {
  // Only direct toolbar children of the dialog are looked through. Separators are passed over,
  // since they cannot be clicked even when their command number matches.
  for (HWND h : ChildWindows(dialog)) {
    WindowPtr c = Find(h);
    if (c && c->control_kind == ControlKind::Toolbar && SendMessage(h, TB_BUTTONCOUNT, 0, 0) > 0) {
      for (const TBBUTTON& b : c->tool_buttons) {
        if (b.idCommand == command && (b.fsStyle & TBSTYLE_SEP) == 0) return c;
      }
    }
  }
  return nullptr;
}

void Click(const Target& t, const Action& a) {
  std::string what = "click " + std::to_string(a.id);
  // A control with this id wins; toolbars are searched only when the dialog has none.
  if (GetDlgItem(t.dialog, a.id) == nullptr) {
    if (WindowPtr bar = ToolbarWith(t.dialog, a.id)) {
      if (!IsWindowVisible(bar->handle) || !bar->enabled) return Refuse(t, what, "the toolbar is hidden or disabled");
      Say(what + t.where);
      // The click is logged before it is performed, so lines written by its handlers follow it. A
      // disabled button therefore adds a second line.
      if (!ClickToolbarButton(bar, a.id)) Say(what + t.where + " not done: the button is disabled");
      return;
    }
  }
  WindowPtr c = Reachable(t, what, a.id);
  if (!c) return;
  Say(what + t.where);
  // These kinds do not take the focus when clicked. For them the click is logged and moves no
  // focus.
  bool focusable = c->control_kind != ControlKind::Static && c->control_kind != ControlKind::GroupBox &&
                   c->control_kind != ControlKind::ProgressBar && c->control_kind != ControlKind::HorzScrollBar &&
                   c->control_kind != ControlKind::VertScrollBar;
  if (focusable) SetFocus(c->handle);
  // The focus change can run handlers that destroy the control, so it must still be alive before
  // it is clicked.
  if (IsButtonKind(c->control_kind) && c->alive) ClickButton(c);
}

void Choose(const Target& t, const Action& a, bool twice) {
  std::string what = std::string(twice ? "double-click" : "select") + " item " + std::to_string(a.index) + " of " +
                     std::to_string(a.id);
  WindowPtr c = Reachable(t, what, a.id);
  if (!c) return;
  bool list = c->control_kind == ControlKind::ListBox;
  if (!list && c->control_kind != ControlKind::ComboBox) return Refuse(t, what, "the control has no items");
  if (a.index < 0 || a.index >= ItemCount(*c)) return Refuse(t, what, "there is no such item");
  Say(what + t.where);
  SetFocus(c->handle);
  SendMessage(c->handle, list ? LB_SETCURSEL : CB_SETCURSEL, static_cast<WPARAM>(a.index), 0);
  NotifyParent(c, list ? LBN_SELCHANGE : CBN_SELCHANGE);
  if (twice && c->alive) NotifyParent(c, list ? LBN_DBLCLK : CBN_DBLCLK);
}

// Sends the request to the scroll bar's parent and does not move the thumb; that is left to the
// parent's handler. A negative code stands for a full drag, other values for a single scroll
// message.
void Scroll(const Target& t, const Action& a) {
  std::string what = a.code < 0 ? "drag " + std::to_string(a.id) + " to " + std::to_string(a.index)
                                : "scroll " + std::to_string(a.id) + " code " + std::to_string(a.code) + " position " +
                                      std::to_string(a.index);
  WindowPtr c = Reachable(t, what, a.id);
  if (!c) return;
  bool horizontal = c->control_kind == ControlKind::HorzScrollBar;
  if (!horizontal && c->control_kind != ControlKind::VertScrollBar) return Refuse(t, what, "the control is no scroll bar");
  Say(what + t.where);
  uint32_t message = horizontal ? WM_HSCROLL : WM_VSCROLL;
  auto send = [&](int code, int position) {
    // The code travels in the low word and the position in the high word, so 16 bits of the
    // position arrive. The handle tells the parent which bar is meant.
    SendMessage(c->parent, message, MAKEWPARAM(static_cast<unsigned>(code), static_cast<unsigned>(position)),
                reinterpret_cast<LPARAM>(c->handle));
  };
  if (a.code >= 0) return send(a.code, a.index);
  // A drag to 40 becomes tracking at 40, the final position 40 and then the end of the scroll, so
  // handlers that listen to just one of the first two still see the value.
  send(SB_THUMBTRACK, a.index);
  send(SB_THUMBPOSITION, a.index);
  send(SB_ENDSCROLL, 0);
}

void Perform(const Target& t, const Action& a) {
  switch (a.kind) {
    case Action::Kind::Type: return TypeText(t, a);
    case Action::Kind::Click: return Click(t, a);
    case Action::Kind::Select: return Choose(t, a, false);
    case Action::Kind::DoubleClick: return Choose(t, a, true);
    case Action::Kind::Scroll: return Scroll(t, a);
    case Action::Kind::Key:
      Say("key " + std::to_string(a.id) + t.where);
      // The key is logged first, and a second line follows only if the dialog had no use for it.
      if (!HandleDialogKey(t.dialog, static_cast<unsigned>(a.id))) Say("key " + std::to_string(a.id) + t.where + ": no use");
      return;
    case Action::Kind::Close:
      Say("close" + t.where);
      // Only asks the dialog to close; its own procedure decides what happens.
      SendMessage(t.dialog, WM_CLOSE, 0, 0);
      return;
    case Action::Kind::Call:
      Say("call" + t.where);
      if (a.call) a.call();
      return;
  }
}

}  // namespace

void PerformScriptedAction(HWND target, LPARAM number) {
  // Taking the action removes the need to keep it, so one that is dropped below is not tried
  // again. An unknown number yields nothing and is ignored.
  std::optional<Action> action = TakePostedAction(number);
  if (!action) return;
  Target t{target, ""};
  if (target != nullptr) {
    t.where = " in " + DialogTemplateName(target);
    // The dialog may have closed between the posting of the action and its arrival.
    if (!IsWindow(target)) {
      Say("an action for a closed dialog is dropped");
      return;
    }
  }
  // Without a dialog only a call makes sense, since the other kinds need a window to act on.
  if (target == nullptr && action->kind != Action::Kind::Call) return;
  Perform(t, *action);
}

}  // namespace ui::detail
