// Real user input: queued, then performed on the control it was made on.
#include "platform/ui/user_input.h"

#include <algorithm>
#include <map>

#include "platform/ui/dialog.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"
#include "platform/ui/window_internal.h"

namespace ui {
namespace detail {
namespace {

using resources::ControlKind;

// The queued message carries just a number, and the input itself waits here under that number
// until the message is taken. Numbers start at 1 and count up.
struct InputStore {
  std::map<LPARAM, UserInput> posted;
  LPARAM next = 1;
};

InputStore& Store() {
  static InputStore store;
  return store;
}

// The dialog (or top-level window) that holds window.
HWND OwningDialog(HWND window) {
  // Climbs only while the window is part of its parent, so a control inside a nested child dialog
  // yields the outermost window, while an owned dialog stops at itself instead of reaching its
  // owner. A stale handle yields null.
  WindowPtr w = Find(window);
  while (w && w->child && Find(w->parent)) w = Find(w->parent);
  return w ? w->handle : nullptr;
}

// A key in a dialog's control: the innermost dialog holding it handles it,
// else the dialog around that one (a band of controls inside a window).
void PressKey(HWND target, unsigned key) {
  for (WindowPtr w = Find(target); w; w = w->child ? Find(w->parent) : nullptr) {
    if (IsDialog(w->handle) && HandleDialogKey(w->handle, key)) return;
  }
}

bool Reachable(const WindowPtr& c) { return c && IsWindowVisible(c->handle) && IsWindowEnabled(c->handle); }

void Type(const WindowPtr& c, const std::string& text) {
  bool edit = c->control_kind == ControlKind::Edit;
  bool combo_edit = c->control_kind == ControlKind::ComboBox && (c->style & resources::kDropDownList) == 0;
  // A read-only edit matches neither branch, so typing into it does nothing.
  if (edit && (c->style & resources::kReadOnly) == 0) {
    if (GetFocus() != c->handle) SetFocus(c->handle);
    // Cuts the text to the edit's limit, a negative limit counting as 0: with a limit of 3,
    // "hello" becomes "hel".
    SetText(c, text.substr(0, static_cast<std::size_t>(std::max(c->text_limit, 0))));
    c->modified = true;
    c->selection_start = c->selection_end = static_cast<int>(c->text.size());
  } else if (combo_edit) {
    // Assigning the field tells nobody, so the parent is notified explicitly; the edit branch gets
    // its EN_CHANGE from SetText.
    c->text = text;
    NotifyParent(c, CBN_EDITCHANGE);
  }
}

void Choose(const WindowPtr& c, int index, bool twice) {
  bool list = c->control_kind == ControlKind::ListBox;
  if (!list && c->control_kind != ControlKind::ComboBox) return;
  if (index < 0 || index >= ItemCount(*c)) return;
  if (GetFocus() != c->handle) SetFocus(c->handle);
  SendMessage(c->handle, list ? LB_SETCURSEL : CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  NotifyParent(c, list ? LBN_SELCHANGE : CBN_SELCHANGE);
  if (twice && c->alive) NotifyParent(c, list ? LBN_DBLCLK : CBN_DBLCLK);
}

void Scroll(const WindowPtr& c, int code, int position) {
  bool horizontal = c->control_kind == ControlKind::HorzScrollBar;
  if (!horizontal && c->control_kind != ControlKind::VertScrollBar) return;
  // The request goes to the bar's parent, with the bar's handle in lParam. The bar's own position
  // is not changed here; that is left to the parent's handler.
  SendMessage(c->parent, horizontal ? WM_HSCROLL : WM_VSCROLL,
              MAKEWPARAM(static_cast<unsigned>(code), static_cast<unsigned>(position)), reinterpret_cast<LPARAM>(c->handle));
}

// The window takes the size the user gave it, keeps its place, and hears
// WM_SIZE with it (as a window resized by its frame does).
void Resize(const WindowPtr& w, int width, int height) {
  if (width < 0 || height < 0) return;
  RECT r = w->rect;
  if (r.right - r.left == width && r.bottom - r.top == height) return;
  // The rectangle changes before WM_SIZE is sent, so a handler that asks for the window's size
  // gets the new one.
  MoveWindow(w->handle, r.left, r.top, width, height, true);
  SendMessage(w->handle, WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(static_cast<unsigned>(width), static_cast<unsigned>(height)));
}

void Perform(const UserInput& input) {
  WindowPtr c = Find(input.target);
  if (!c) return;
  switch (input.kind) {
    case UserInput::Kind::Key: return PressKey(input.target, static_cast<unsigned>(input.code));
    case UserInput::Kind::Close: SendMessage(OwningDialog(input.target), WM_CLOSE, 0, 0); return;
    case UserInput::Kind::Resize: return Resize(c, input.index, input.code);
    default: break;
  }
  if (!Reachable(c)) return;
  switch (input.kind) {
    case UserInput::Kind::Click:
      if (c->kind == WindowKind::Control && IsButtonKind(c->control_kind)) {
        if (GetFocus() != c->handle) SetFocus(c->handle);
        if (c->alive) ClickButton(c);
      }
      return;
    case UserInput::Kind::Type: return Type(c, input.text);
    case UserInput::Kind::Select: return Choose(c, input.index, false);
    case UserInput::Kind::DoubleClick: return Choose(c, input.index, true);
    case UserInput::Kind::Scroll: return Scroll(c, input.code, input.index);
    case UserInput::Kind::Focus:
      if (GetFocus() != c->handle) SetFocus(c->handle);
      return;
    case UserInput::Kind::Toolbar: ClickToolbarButton(c, input.code); return;
    default: return;
  }
}

}  // namespace

void PerformUserInput(LPARAM number) {
  InputStore& store = Store();
  auto it = store.posted.find(number);
  if (it == store.posted.end()) return;
  UserInput input = std::move(it->second);
  // The entry leaves the store before the input is performed, because a handler may pump messages
  // or post further input meanwhile. PendingUserInputs therefore no longer counts an input that is
  // being performed.
  store.posted.erase(it);
  Perform(input);
}

}  // namespace detail

bool PostUserInput(UserInput input) {
  if (!IsWindow(input.target)) return false;
  detail::InputStore& store = detail::Store();
  LPARAM number = store.next++;
  HWND target = input.target;
  // Stored before the message is posted, so that the number can be found as soon as the message is
  // taken. The target was copied out first because input is moved from here.
  store.posted.emplace(number, std::move(input));
  return PostMessage(target, detail::kUserInputMessage, 0, number);
}

std::size_t PendingUserInputs(HWND window) {
  std::size_t count = 0;
  for (const auto& [number, input] : detail::Store().posted) {
    if (window == nullptr || input.target == window) ++count;
  }
  return count;
}

}  // namespace ui
