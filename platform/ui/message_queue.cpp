// The thread's message queue, SendMessage and the pump calls.
#include "platform/ui/message_queue.h"

#include <deque>

#include "platform/ui/backend.h"
#include "platform/ui/dialog.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/timer.h"
#include "platform/ui/window_internal.h"

namespace ui {
namespace detail {
namespace {

// The one queue behind all windows. New messages go to the back, and Take searches from the front,
// so messages that match the same filter keep their posting order.
std::deque<MSG> g_queue;
// Counts PeekMessage calls, including those GetMessage makes while it waits.
uint64_t g_rounds = 0;

// With a filter, thread messages (null window) do not match, and neither do those of windows
// outside the filter's tree. A range of 0..0 lets any number through.
bool Matches(const MSG& m, HWND filter, uint32_t first, uint32_t last) {
  if (filter != nullptr && (m.hwnd == nullptr || !IsDescendant(m.hwnd, filter))) return false;
  // A scripted action stands for whatever the user did: it passes any range.
  if (m.message == kScriptMessage || m.message == kUserInputMessage || (first == 0 && last == 0)) return true;
  return m.message >= first && m.message <= last;
}

// Takes the first matching message; messages of destroyed windows are dropped.
bool Take(MSG* msg, HWND filter, uint32_t first, uint32_t last, bool remove) {
  // Messages of vanished windows are erased only as far as the search gets; those behind the match
  // stay until a later call.
  for (auto it = g_queue.begin(); it != g_queue.end();) {
    if (it->hwnd != nullptr && !Find(it->hwnd)) {
      it = g_queue.erase(it);
      continue;
    }
    if (Matches(*it, filter, first, last)) {
      // The copy must come before the erase, which invalidates the iterator. Without remove the
      // message stays and the next call finds it again.
      if (msg != nullptr) *msg = *it;
      if (remove) g_queue.erase(it);
      return true;
    }
    ++it;
  }
  return false;
}

void Push(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) {
  g_queue.push_back(MSG{window, message, wparam, lparam, GetTickCount(), POINT{0, 0}});
}

LRESULT DialogMessage(const WindowPtr& w, uint32_t message, WPARAM wparam, LPARAM lparam) {
  // A result of 0 means the procedure did not handle the message, and so does a dialog without a
  // procedure.
  LRESULT result = w->dialog_procedure != nullptr ? w->dialog_procedure(w->handle, message, wparam, lparam) : 0;
  // Not handled by the procedure: the dialog manager's defaults.
  if (result == 0 && message == WM_CLOSE && w->alive) {
    HWND cancel = nullptr;
    for (HWND c : w->children) {
      WindowPtr control = Find(c);
      if (control && control->id == IDCANCEL) cancel = c;
    }
    SendMessage(w->handle, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
  }
  return result;
}

}  // namespace

// The procedure travels in lParam so that DispatchMessage can compare it with the one registered
// when the message is delivered.
void PostTimerMessage(HWND window, uintptr_t id, LPARAM procedure) { Push(window, WM_TIMER, id, procedure); }

// Drops ticks already queued for this timer, so that they are not delivered afterwards.
void RemoveTimerMessages(HWND window, uintptr_t id) {
  std::erase_if(g_queue, [&](const MSG& m) { return m.message == WM_TIMER && m.hwnd == window && m.wParam == id; });
}

void ClearQueue() { g_queue.clear(); }

}  // namespace detail

using namespace detail;

LRESULT SendMessage(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) {
  WindowPtr w = Find(window);
  if (!w) return 0;
  // Controls go straight to their built-in behaviour. For other windows TextMessage is asked
  // first, so a message it handles does not reach the dialog or window procedure.
  if (w->kind == WindowKind::Control) return ControlProcedure(w, message, wparam, lparam);
  bool handled = false;
  LRESULT text = TextMessage(w, message, wparam, lparam, &handled);
  if (handled) return text;
  if (w->kind == WindowKind::Dialog) return DialogMessage(w, message, wparam, lparam);
  return w->window_procedure != nullptr ? w->window_procedure(window, message, wparam, lparam) : 0;
}

bool PostMessage(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam) {
  if (window != nullptr && !Find(window)) return false;
  Push(window, message, wparam, lparam);
  return true;
}

bool PeekMessage(MSG* msg, HWND window, uint32_t first, uint32_t last, unsigned remove) {
  ++g_rounds;
  // The user acts before the queue is searched, so a message posted in this round can be returned
  // by the same call.
  CurrentBackend().PumpRound();
  bool take = (remove & PM_REMOVE) != 0;
  if (Take(msg, window, first, last, take)) return true;
  // Timers are looked at only when the queue has no match, so they do not overtake posted
  // messages. A tick that fails the filter stays queued for another call.
  PostDueTimers();
  if (Take(msg, window, first, last, take)) return true;
  // Painting comes last and only for a removing call, so a mere look at the queue does not run
  // paint handlers.
  if (take) PaintPending(window);
  return false;
}

int GetMessage(MSG* msg, HWND window, uint32_t first, uint32_t last) {
  MSG local{};
  if (msg == nullptr) msg = &local;
  for (;;) {
    if (PeekMessage(msg, window, first, last, PM_REMOVE)) return msg->message == WM_QUIT ? 0 : 1;
    uint32_t wait = UINT32_MAX;
    uint32_t due = 0;
    if (NextTimerDue(&due)) {
      // Due since the look above: the next look posts it (a wait of 0
      // would be taken for a wait without end).
      if (due == 0) continue;
      wait = due;
    }
    if (!CurrentBackend().WaitForInput(nullptr, wait)) {
      script::AddLogLine("pump: nothing left to wait for");
      *msg = MSG{nullptr, WM_QUIT, 0, 0, GetTickCount(), POINT{0, 0}};
      return 0;
    }
  }
}

bool TranslateMessage(const MSG* msg) {
  if (msg == nullptr) return false;
  if (msg->message == WM_KEYUP || msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSKEYUP) return true;
  if (msg->message != WM_KEYDOWN) return false;
  const bool shift = (msg->lParam & kKeyShiftHeld) != 0 || ShiftHeld();
  unsigned character = CharacterOfKey(static_cast<unsigned>(msg->wParam), shift);
  // The character is read next, before keys that came after its own.
  if (character != 0 && msg->hwnd != nullptr && Find(msg->hwnd)) {
    g_queue.push_front(MSG{msg->hwnd, WM_CHAR, character, msg->lParam & ~kKeyShiftHeld, GetTickCount(), POINT{0, 0}});
  }
  return true;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (msg == nullptr) return 0;
  if (msg->message == kScriptMessage) {
    PerformScriptedAction(msg->hwnd, msg->lParam);
    return 0;
  }
  if (msg->message == kUserInputMessage) {
    PerformUserInput(msg->lParam);
    return 0;
  }
  // This comes before the null window test because a timer with a procedure need not have a
  // window. A tick whose timer is gone or has another procedure by now is dropped.
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    // Only the procedure the timer was started with is called.
    bool known = false;
    TIMERPROC procedure = TimerProcedure(msg->hwnd, msg->wParam, &known);
    if (known && reinterpret_cast<LPARAM>(procedure) == msg->lParam) {
      procedure(msg->hwnd, WM_TIMER, msg->wParam, static_cast<LPARAM>(GetTickCount()));
    }
    return 0;
  }
  if (msg->hwnd == nullptr) return 0;
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

bool IsDialogMessage(HWND dialog, MSG* msg) {
  if (msg == nullptr || msg->hwnd == nullptr || !Find(dialog) || !IsDescendant(msg->hwnd, dialog)) return false;
  if (msg->message == kScriptMessage) {
    PerformScriptedAction(msg->hwnd, msg->lParam);
    return true;
  }
  if (msg->message == kUserInputMessage) {
    PerformUserInput(msg->lParam);
    return true;
  }
  // A key the dialog manager uses up, such as Enter or Escape, must not reach the control as well;
  // other messages are dispatched below.
  if ((msg->message == WM_KEYDOWN || msg->message == WM_CHAR) && HandleDialogKey(dialog, static_cast<unsigned>(msg->wParam))) {
    return true;
  }
  DispatchMessage(msg);
  return true;
}

// Queued like any other post, so messages posted earlier are taken first. The exit code is carried
// in wParam.
void PostQuitMessage(int exit_code) { Push(nullptr, WM_QUIT, static_cast<WPARAM>(exit_code), 0); }

int QueuedMessageCount() { return static_cast<int>(g_queue.size()); }

uint64_t PumpRounds() { return g_rounds; }

}  // namespace ui
