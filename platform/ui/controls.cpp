// The built-in behaviour of controls: text, buttons, edits, scroll bars and
// progress bars (lists and combos in list_controls.cpp, toolbars in toolbar.cpp).
#include <algorithm>

#include "platform/ui/backend.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"
#include "platform/ui/window_internal.h"

namespace ui::detail {
namespace {

using resources::ControlKind;

bool IsRadio(ControlKind kind) { return kind == ControlKind::RadioButton || kind == ControlKind::AutoRadioButton; }

// Clears the other radio buttons of button's group: the run of siblings from
// the nearest control marked kGroup (at or before it) to the next one.
void ClearRadioGroup(const WindowPtr& button) {
  WindowPtr parent = Find(button->parent);
  if (!parent) return;
  std::vector<WindowPtr> siblings;
  for (HWND h : parent->children) {
    // Handles that no longer resolve to a window are left out, so the search below works on live
    // siblings only.
    if (WindowPtr s = Find(h)) siblings.push_back(s);
  }
  auto self = std::find(siblings.begin(), siblings.end(), button);
  if (self == siblings.end()) return;
  // With siblings A (kGroup), B, C and D (kGroup), and C clicked, first walks back to A and last
  // stops at D, so A and B are cleared. Without any mark the run covers all siblings.
  auto first = self;
  while (first != siblings.begin() && ((*first)->style & resources::kGroup) == 0) --first;
  // The search starts after the button itself, whose own kGroup mark would otherwise end the run
  // at once.
  auto last = self + 1;
  while (last != siblings.end() && ((*last)->style & resources::kGroup) == 0) ++last;
  for (auto it = first; it != last; ++it) {
    if (*it != button && IsRadio((*it)->control_kind) && (*it)->check != BST_UNCHECKED) {
      (*it)->check = BST_UNCHECKED;
      MarkDirty(*it);
    }
  }
}

LRESULT ButtonMessage(const WindowPtr& w, uint32_t message, WPARAM wparam, LPARAM lparam) {
  bool checkable = w->control_kind == ControlKind::CheckBox || w->control_kind == ControlKind::AutoCheckBox ||
                   IsRadio(w->control_kind);
  switch (message) {
    case BM_GETCHECK: return w->check;
    case BM_SETCHECK:
      // Setting the state from code neither clears the radio group nor notifies the parent; that
      // happens in ClickButton. Push buttons ignore the message, and an unchanged state does not
      // reach the backend.
      if (checkable && w->check != static_cast<int>(wparam)) {
        w->check = static_cast<int>(wparam);
        CurrentBackend().WindowChanged(w->handle);
      }
      return 0;
    case BM_GETSTATE:
      // The check state, the pushed flag and the focus flag share one result, so a caller must
      // mask out the part it wants.
      return w->check | (w->pushed ? BST_PUSHED : 0) | (GetFocus() == w->handle ? BST_FOCUS : 0);
    case BM_SETSTATE:
      w->pushed = wparam != 0;
      MarkDirty(w);
      return 0;
    case BM_CLICK:
      if (w->enabled) ClickButton(w);
      return 0;
    case BM_SETSTYLE:
      // Only the two push button kinds can be switched, between plain and default. Low style bits
      // of 1 make the default button and any other value the plain one; check boxes and radio
      // buttons keep their kind.
      if (w->control_kind == ControlKind::PushButton || w->control_kind == ControlKind::DefPushButton) {
        w->control_kind = (wparam & 0xF) == 1 ? ControlKind::DefPushButton : ControlKind::PushButton;
      }
      return 0;
    default: return 0;
  }
}

LRESULT EditMessage(const WindowPtr& w, uint32_t message, WPARAM wparam, LPARAM lparam) {
  int length = static_cast<int>(w->text.size());
  switch (message) {
    case EM_LIMITTEXT:
      // Zero asks for the largest limit, and larger values are capped to it so that the result
      // fits an int. Text already in the edit is not shortened here.
      w->text_limit = wparam == 0 ? 0x7FFFFFFE : static_cast<int>(std::min<WPARAM>(wparam, 0x7FFFFFFE));
      return 0;
    case EM_GETLIMITTEXT: return w->text_limit;
    case EM_SETSEL: {
      int start = static_cast<int>(static_cast<intptr_t>(wparam));
      int end = static_cast<int>(lparam);
      // For a text of 5 characters, (0, -1) selects 0 to 5, (4, 2) is stored as 2 to 4, and a
      // start of -1 puts the caret at 5. The stored start thus never exceeds the end, and both lie
      // within the text.
      if (start < 0) {
        w->selection_start = w->selection_end = length;  // no selection: caret at the end
        return 0;
      }
      if (end < 0 || end > length) end = length;
      start = std::min(start, length);
      w->selection_start = std::min(start, end);
      w->selection_end = std::max(start, end);
      return 0;
    }
    case EM_GETSEL: {
      if (wparam != 0) *reinterpret_cast<uint32_t*>(wparam) = static_cast<uint32_t>(w->selection_start);
      if (lparam != 0) *reinterpret_cast<uint32_t*>(lparam) = static_cast<uint32_t>(w->selection_end);
      // The packed result has only 16 bits for each end; a position above 65535 is complete only
      // through the two pointers.
      return MAKELPARAM(static_cast<unsigned>(w->selection_start), static_cast<unsigned>(w->selection_end));
    }
    case EM_SETREADONLY:
      if (wparam != 0) w->style |= resources::kReadOnly;
      else w->style &= ~static_cast<uint32_t>(resources::kReadOnly);
      return TRUE;
    case EM_GETMODIFY: return w->modified ? TRUE : FALSE;
    case EM_SETMODIFY: w->modified = wparam != 0; return 0;
    default: return 0;
  }
}

LRESULT ScrollBarMessage(const WindowPtr& w, uint32_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case SBM_SETPOS: return SetScrollPos(w->handle, SB_CTL, static_cast<int>(static_cast<intptr_t>(wparam)), lparam != 0);
    case SBM_GETPOS: return w->bars[SB_CTL].position;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
      // The answer is the position from before the new range, so it is read first.
      int old = w->bars[SB_CTL].position;
      SetScrollRange(w->handle, SB_CTL, static_cast<int>(static_cast<intptr_t>(wparam)), static_cast<int>(lparam), true);
      return old;
    }
    case SBM_GETRANGE:
      if (wparam != 0) *reinterpret_cast<int*>(wparam) = w->bars[SB_CTL].minimum;
      if (lparam != 0) *reinterpret_cast<int*>(lparam) = w->bars[SB_CTL].maximum;
      return 0;
    default: return 0;
  }
}

LRESULT ProgressMessage(const WindowPtr& w, uint32_t message, WPARAM wparam, LPARAM lparam) {
  auto clamp = [&](long long p) {
    // The inner max keeps the bounds in order, which std::clamp requires. With a reversed range of
    // 10 to 5, every position becomes 10.
    return static_cast<int>(std::clamp<long long>(p, w->progress_minimum, std::max(w->progress_minimum, w->progress_maximum)));
  };
  // Taken before the switch because the messages that move the bar answer with the position it had
  // before.
  int old = w->progress_position;
  switch (message) {
    case PBM_SETRANGE: {
      LRESULT previous = MAKELPARAM(static_cast<unsigned>(w->progress_minimum), static_cast<unsigned>(w->progress_maximum));
      // Both limits travel as unsigned 16-bit halves of lparam, so this form covers 0 to 65535;
      // negative or larger limits need PBM_SETRANGE32.
      w->progress_minimum = LOWORD(static_cast<uintptr_t>(lparam));
      w->progress_maximum = HIWORD(static_cast<uintptr_t>(lparam));
      // The position must follow the new range: 80 in 0 to 100 becomes 50 when the range shrinks
      // to 0 to 50.
      w->progress_position = clamp(w->progress_position);
      return previous;
    }
    case PBM_SETRANGE32: {
      LRESULT previous = MAKELPARAM(static_cast<unsigned>(w->progress_minimum), static_cast<unsigned>(w->progress_maximum));
      w->progress_minimum = static_cast<int>(static_cast<intptr_t>(wparam));
      w->progress_maximum = static_cast<int>(lparam);
      w->progress_position = clamp(w->progress_position);
      return previous;
    }
    case PBM_SETPOS: w->progress_position = clamp(static_cast<intptr_t>(wparam)); return old;
    // The sum is formed in long long, so a large delta is clamped instead of overflowing an int.
    case PBM_DELTAPOS: w->progress_position = clamp(static_cast<long long>(old) + static_cast<intptr_t>(wparam)); return old;
    case PBM_SETSTEP: {
      int previous = w->progress_step;
      w->progress_step = static_cast<int>(static_cast<intptr_t>(wparam));
      return previous;
    }
    case PBM_STEPIT: {
      // Past the end the bar starts over from the beginning.
      long long next = static_cast<long long>(old) + w->progress_step;
      // In a range of 0 to 100 with step 30, a bar at 90 would reach 120 and so returns to 0,
      // while one at 70 stops exactly on 100. A negative step does not wrap; it is held at the
      // minimum.
      w->progress_position = next > w->progress_maximum ? w->progress_minimum : clamp(next);
      return old;
    }
    case PBM_GETPOS: return w->progress_position;
    // A non-zero wparam asks for the lower limit, zero for the upper one.
    case PBM_GETRANGE: return wparam != 0 ? w->progress_minimum : w->progress_maximum;
    default: return 0;
  }
}

}  // namespace

// Handles the text messages common to all kinds of control. The result alone cannot say whether a
// message was taken, as 0 is also a valid text length, so *handled tells ControlProcedure whether
// to go on to the handler of the control's kind.
LRESULT TextMessage(const WindowPtr& w, uint32_t message, WPARAM wparam, LPARAM lparam, bool* handled) {
  *handled = true;
  switch (message) {
    case WM_SETTEXT: SetText(w, lparam != 0 ? reinterpret_cast<const char*>(lparam) : ""); return TRUE;
    case WM_GETTEXT: return CopyText(w->text, reinterpret_cast<char*>(lparam), static_cast<int>(std::min<WPARAM>(wparam, 0x7FFFFFFF)));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    default: *handled = false; return 0;
  }
}

void SetText(const WindowPtr& w, std::string text) {
  w->text = std::move(text);
  // Text set by the program counts as unmodified and puts the caret at the start. These fields are
  // reset before EN_CHANGE goes out, so a parent that queries the edit in its handler sees the new
  // text with matching state.
  if (w->kind == WindowKind::Control && w->control_kind == ControlKind::Edit) {
    w->modified = false;
    w->selection_start = w->selection_end = 0;
    NotifyParent(w, EN_CHANGE);
  }
  if (IsOwnerDrawn(*w)) MarkDirty(w);
  CurrentBackend().WindowChanged(w->handle);
}

void NotifyParent(const WindowPtr& control, int code) {
  // A control that is no longer alive sends nothing to its parent.
  if (!control->alive) return;
  // The id goes into the low word and the code into the high word: id 5 with code 2 gives
  // 0x00020005. Ids above 16 bits would be cut.
  SendMessage(control->parent, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(control->id), static_cast<unsigned>(code)),
              reinterpret_cast<LPARAM>(control->handle));
}

// Carries out a click: the automatic kinds change their own state first, and the parent hears of
// it last, so its handler already reads the new state. Plain check boxes and radio buttons stay as
// they are until someone sends BM_SETCHECK. The enabled flag is not tested here, so callers do
// that, as BM_CLICK does.
void ClickButton(const WindowPtr& button) {
  if (button->control_kind == ControlKind::AutoCheckBox) {
    // Any state other than checked, an indeterminate one included, turns into checked.
    button->check = button->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  } else if (button->control_kind == ControlKind::AutoRadioButton) {
    button->check = BST_CHECKED;
    ClearRadioGroup(button);
  }
  if (IsOwnerDrawn(*button)) MarkDirty(button);
  CurrentBackend().WindowChanged(button->handle);
  NotifyParent(button, BN_CLICKED);
}

// Offers the message to the list, toolbar and text handlers in turn, and the first one to claim it
// ends the search. Only what they all decline reaches the handler chosen by kind, so a case for
// WM_SETTEXT in EditMessage, for example, would never run. Kinds without a handler answer 0.
LRESULT ControlProcedure(const WindowPtr& control, uint32_t message, WPARAM wparam, LPARAM lparam) {
  bool handled = false;
  LRESULT result = ListProcedure(control, message, wparam, lparam, &handled);
  if (handled) return result;
  result = ToolbarProcedure(control, message, wparam, lparam, &handled);
  if (handled) return result;
  result = TextMessage(control, message, wparam, lparam, &handled);
  if (handled) return result;
  if (IsButtonKind(control->control_kind)) return ButtonMessage(control, message, wparam, lparam);
  switch (control->control_kind) {
    case ControlKind::Edit: return EditMessage(control, message, wparam, lparam);
    case ControlKind::HorzScrollBar:
    case ControlKind::VertScrollBar: return ScrollBarMessage(control, message, wparam, lparam);
    case ControlKind::ProgressBar: return ProgressMessage(control, message, wparam, lparam);
    default: return 0;
  }
}

}  // namespace ui::detail
