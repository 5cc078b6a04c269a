// State every window has: enabled, visible, focus, position, its own words
// of storage, repainting and scroll bars.
#include <algorithm>

#include "platform/ui/backend.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"
#include "platform/ui/window_internal.h"

namespace ui {
namespace detail {
namespace {

// SetFocusSilently stores a handle here unchecked, so GetFocus and SetFocus pass it through Find
// before reporting it.
HWND g_focus = nullptr;

// The dialog notification a control sends when it gains or loses the focus.
void NotifyFocus(const WindowPtr& w, bool gained) {
  using resources::ControlKind;
  if (w->kind != WindowKind::Control) return;
  switch (w->control_kind) {
    case ControlKind::Edit: NotifyParent(w, gained ? EN_SETFOCUS : EN_KILLFOCUS); break;
    case ControlKind::ListBox: NotifyParent(w, gained ? LBN_SETFOCUS : LBN_KILLFOCUS); break;
    case ControlKind::ComboBox: NotifyParent(w, gained ? CBN_SETFOCUS : CBN_KILLFOCUS); break;
    default: break;
  }
  if (IsOwnerDrawn(*w)) MarkDirty(w);
}

// MulDiv: value * numerator / denominator, rounded half away from zero.
int Scale(int value, int numerator, int denominator) {
  // The product is formed in 64 bits, since two int factors can exceed an int.
  long long product = static_cast<long long>(value) * numerator;
  long long half = denominator / 2;
  // Integer division drops the fraction, so half is added with the sign of the product. For 7 * 6
  // / 4 that is (42 + 2) / 4 = 11, and for -7 it is -11. The denominator must be positive.
  return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// Points into the Window itself, so the result is valid only while the caller holds w. SB_HORZ and
// SB_VERT work on any window, SB_CTL on scroll bar controls alone; anything else gives null, which
// the scroll functions report as false or 0.
ScrollState* BarOf(const WindowPtr& w, int bar) {
  if (bar == SB_HORZ || bar == SB_VERT) return &w->bars[bar];
  if (bar == SB_CTL && w->kind == WindowKind::Control &&
      (w->control_kind == resources::ControlKind::HorzScrollBar ||
       w->control_kind == resources::ControlKind::VertScrollBar)) {
    return &w->bars[SB_CTL];
  }
  return nullptr;
}

// The limits are sorted first because std::clamp requires low <= high. A reversed range of 100 to
// 0 therefore works, and position 120 becomes 100.
int Clamp(const ScrollState& s, int position) {
  int low = std::min(s.minimum, s.maximum);
  int high = std::max(s.minimum, s.maximum);
  return std::clamp(position, low, high);
}

// A child's rect is relative to its parent, so the origins are added up the chain: a child at (10,
// 20) in a window at (100, 50) starts at (110, 70). An owned window's rect already holds screen
// coordinates.
POINT ScreenOrigin(const WindowPtr& w) {
  POINT p{w->rect.left, w->rect.top};
  if (w->child) {
    if (WindowPtr parent = Find(w->parent)) {
      POINT q = ScreenOrigin(parent);
      p.x += q.x;
      p.y += q.y;
    }
  }
  return p;
}

}  // namespace

// Clears the focus without WM_KILLFOCUS or a parent notification. The window must still be alive,
// or IsDescendant cannot find it.
void DropFocusInside(HWND window) {
  if (g_focus != nullptr && IsDescendant(g_focus, window)) g_focus = nullptr;
}

void SetFocusSilently(HWND window) { g_focus = window; }

// Walks the whole subtree but flags owner-drawn controls alone. Callers that also want a window
// with its own painting repainted set needs_paint themselves after asking PaintsItself.
void MarkDirty(const WindowPtr& w) {
  if (IsOwnerDrawn(*w)) w->needs_paint = true;
  for (HWND c : w->children) {
    if (WindowPtr child = Find(c)) MarkDirty(child);
  }
}

}  // namespace detail

using namespace detail;

// Returns whether the window was disabled before the call, not whether the call succeeded. Setting
// the state it already has causes no repaint and no backend call.
bool EnableWindow(HWND window, bool enable) {
  WindowPtr w = Find(window);
  if (!w) return false;
  bool was_disabled = !w->enabled;
  if (w->enabled != enable) {
    w->enabled = enable;
    // The focus is dropped without any message here, whereas ShowWindow goes through SetFocus and
    // so tells the window that loses it.
    if (!enable && g_focus != nullptr && IsDescendant(g_focus, window)) g_focus = nullptr;
    MarkDirty(w);
    CurrentBackend().WindowChanged(window);
  }
  return was_disabled;
}

bool IsWindowEnabled(HWND window) {
  WindowPtr w = Find(window);
  return w && w->enabled;
}

bool ShowWindow(HWND window, int command) {
  WindowPtr w = Find(window);
  if (!w) return false;
  bool was_visible = w->visible;
  // Minimizing counts as hiding; every other command shows the window.
  bool show = command != SW_HIDE && command != SW_MINIMIZE;
  // A modeless dialog ended with EndDialog is back in use when shown again.
  if (show && w->kind == WindowKind::Dialog && !w->modal) w->ended = false;
  if (w->visible != show) {
    w->visible = show;
    // visible is already false at this point, so a WM_KILLFOCUS handler sees the window as hidden.
    if (!show && g_focus != nullptr && IsDescendant(g_focus, window)) SetFocus(nullptr);
    MarkDirty(w);
    CurrentBackend().WindowChanged(window);
  }
  return was_visible;
}

// Each window up the chain must be visible, ending at one without the child flag. An owned window
// does not depend on its owner, and a child whose parent is gone counts as hidden.
bool IsWindowVisible(HWND window) {
  for (WindowPtr w = Find(window); w; w = w->child ? Find(w->parent) : nullptr) {
    if (!w->visible) return false;
    if (!w->child) return true;
  }
  return false;
}

// Returns the window that held the focus before. Null takes the focus away from everyone, while an
// unknown handle changes nothing.
HWND SetFocus(HWND window) {
  HWND previous = Find(g_focus) ? g_focus : nullptr;
  WindowPtr next = Find(window);
  if (window != nullptr && !next) return previous;
  if (previous == window) return previous;
  // The focus moves before any message goes out, so GetFocus inside the WM_KILLFOCUS handler
  // already names the new window.
  g_focus = window;
  // old keeps the Window object alive for NotifyFocus even if the handler destroys that window.
  if (WindowPtr old = Find(previous)) {
    SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
    NotifyFocus(old, false);
  }
  // A handler above may have moved the focus again; only the window that
  // still holds it hears that it gained it.
  if (next && g_focus == window) {
    SendMessage(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    NotifyFocus(next, true);
  }
  return previous;
}

HWND GetFocus() { return Find(g_focus) ? g_focus : nullptr; }

bool GetWindowRect(HWND window, RECT* rect) {
  WindowPtr w = Find(window);
  if (!w || rect == nullptr) return false;
  POINT origin = ScreenOrigin(w);
  *rect = RECT{origin.x, origin.y, origin.x + (w->rect.right - w->rect.left),
               origin.y + (w->rect.bottom - w->rect.top)};
  return true;
}

// No frame or title bar is subtracted: the client area has the full size of the window's rect.
bool GetClientRect(HWND window, RECT* rect) {
  WindowPtr w = Find(window);
  if (!w || rect == nullptr) return false;
  *rect = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  return true;
}

bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint) {
  WindowPtr w = Find(window);
  if (!w) return false;
  // Negative sizes become 0, so right and bottom do not fall below left and top.
  w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
  if (repaint) {
    if (PaintsItself(*w)) w->needs_paint = true;
    MarkDirty(w);
  }
  CurrentBackend().WindowChanged(window);
  return true;
}

bool MapDialogRect(HWND dialog, RECT* rect) {
  WindowPtr d = Find(dialog);
  if (!d || rect == nullptr) return false;
  rect->left = Scale(rect->left, d->base_x, 4);
  rect->right = Scale(rect->right, d->base_x, 4);
  rect->top = Scale(rect->top, d->base_y, 8);
  rect->bottom = Scale(rect->bottom, d->base_y, 8);
  return true;
}

// Returns the slot's previous value. A result of 0 can also mean an unknown window or slot.
intptr_t SetWindowLongPtr(HWND window, int slot, intptr_t value) {
  WindowPtr w = Find(window);
  if (!w) return 0;
  intptr_t* word = slot == GWLP_USERDATA ? &w->user_data
                   : slot == DWLP_USER   ? &w->dialog_user
                   : slot == DWLP_MSGRESULT ? &w->message_result
                                            : nullptr;
  if (word == nullptr) return 0;
  intptr_t old = *word;
  *word = value;
  return old;
}

intptr_t GetWindowLongPtr(HWND window, int slot) {
  WindowPtr w = Find(window);
  if (!w) return 0;
  if (slot == GWLP_USERDATA) return w->user_data;
  if (slot == DWLP_USER) return w->dialog_user;
  if (slot == DWLP_MSGRESULT) return w->message_result;
  return 0;
}

// Marks the whole window and its subtree whatever rect says. Nothing is painted yet; UpdateWindow
// paints at once.
bool InvalidateRect(HWND window, const RECT* rect, bool erase) {
  WindowPtr w = Find(window);
  if (!w) return false;
  if (PaintsItself(*w)) w->needs_paint = true;
  MarkDirty(w);
  return true;
}

bool UpdateWindow(HWND window) {
  WindowPtr w = Find(window);
  if (!w) return false;
  PaintNow(w);
  return true;
}

bool SetScrollRange(HWND window, int bar, int minimum, int maximum, bool redraw) {
  WindowPtr w = Find(window);
  ScrollState* s = w ? BarOf(w, bar) : nullptr;
  if (s == nullptr) return false;
  s->minimum = minimum;
  s->maximum = maximum;
  // The old position may lie outside the new range: 80 becomes 50 when the range shrinks to 0 to
  // 50.
  s->position = Clamp(*s, s->position);
  return true;
}

bool GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
  WindowPtr w = Find(window);
  ScrollState* s = w ? BarOf(w, bar) : nullptr;
  if (s == nullptr) return false;
  if (minimum != nullptr) *minimum = s->minimum;
  if (maximum != nullptr) *maximum = s->maximum;
  return true;
}

// Returns the position before the call, or 0 when there is no such bar. The new position is
// clamped to the range, so GetScrollPos may report another value than the one passed.
int SetScrollPos(HWND window, int bar, int position, bool redraw) {
  WindowPtr w = Find(window);
  ScrollState* s = w ? BarOf(w, bar) : nullptr;
  if (s == nullptr) return 0;
  int old = s->position;
  s->position = Clamp(*s, position);
  return old;
}

int GetScrollPos(HWND window, int bar) {
  WindowPtr w = Find(window);
  ScrollState* s = w ? BarOf(w, bar) : nullptr;
  return s != nullptr ? s->position : 0;
}

}  // namespace ui
