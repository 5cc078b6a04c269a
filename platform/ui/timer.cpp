// One-shot timers and the millisecond clock.
#include "platform/ui/timer.h"

#include <chrono>
#include <vector>

#include "platform/ui/window_internal.h"

namespace ui {
namespace detail {
namespace {

// A timer that has fired stays in the list with armed false, so KillTimer still finds it and
// SetTimer can restart it.
struct Timer {
  HWND window;
  uintptr_t id;
  uint32_t due;  // tick count
  TIMERPROC procedure;
  bool armed;
};

std::vector<Timer> g_timers;
uintptr_t g_next_thread_id = 1;
std::function<uint32_t()> g_tick_source;

Timer* FindTimer(HWND window, uintptr_t id) {
  for (Timer& t : g_timers) {
    if (t.window == window && t.id == id) return &t;
  }
  return nullptr;
}

// Milliseconds until due (0 when past), on a clock that wraps.
uint32_t Remaining(uint32_t due, uint32_t now) {
  // The signed difference survives the wrap: due 5 and now 0xFFFFFFFB give 10. It holds for spans
  // below 2^31 ms.
  int32_t left = static_cast<int32_t>(due - now);
  return left > 0 ? static_cast<uint32_t>(left) : 0;
}

}  // namespace

void PostDueTimers() {
  uint32_t now = GetTickCount();
  for (Timer& t : g_timers) {
    if (t.armed && Remaining(t.due, now) == 0) {
      // Disarming makes the timer one-shot; otherwise each later call would post it again.
      t.armed = false;
      PostTimerMessage(t.window, t.id, reinterpret_cast<LPARAM>(t.procedure));
    }
  }
}

// Leaves ms_from_now untouched when no timer is armed. A timer already due gives 0.
bool NextTimerDue(uint32_t* ms_from_now) {
  uint32_t now = GetTickCount();
  bool any = false;
  uint32_t best = UINT32_MAX;
  for (const Timer& t : g_timers) {
    if (!t.armed) continue;
    any = true;
    best = std::min(best, Remaining(t.due, now));
  }
  if (any && ms_from_now != nullptr) *ms_from_now = best;
  return any;
}

// known separates a missing timer from one that has no procedure, as both return null.
TIMERPROC TimerProcedure(HWND window, uintptr_t id, bool* known) {
  Timer* t = FindTimer(window, id);
  *known = t != nullptr;
  return t != nullptr ? t->procedure : nullptr;
}

void KillWindowTimers(HWND window) {
  std::erase_if(g_timers, [&](const Timer& t) { return t.window == window; });
}

void ClearTimers() { g_timers.clear(); }

}  // namespace detail

using namespace detail;

uintptr_t SetTimer(HWND window, uintptr_t id, uint32_t ms, TIMERPROC procedure) {
  if (window != nullptr && (!Find(window) || id == 0)) return 0;
  uint32_t due = GetTickCount() + ms;
  // A timer without a window restarts too if its id is already known; otherwise the id passed in
  // is replaced by a fresh one.
  if (Timer* t = FindTimer(window, id); t != nullptr && (window != nullptr || id != 0)) {
    // A WM_TIMER still queued from the earlier run would otherwise arrive before the new time is
    // up.
    RemoveTimerMessages(window, id);
    *t = Timer{window, id, due, procedure, true};
    return id;
  }
  if (window == nullptr) {
    id = g_next_thread_id++;
    // 0 is skipped on wrapping because SetTimer returns it for failure.
    if (g_next_thread_id == 0) g_next_thread_id = 1;
  }
  g_timers.push_back(Timer{window, id, due, procedure, true});
  return id;
}

bool KillTimer(HWND window, uintptr_t id) {
  std::size_t before = g_timers.size();
  std::erase_if(g_timers, [&](const Timer& t) { return t.window == window && t.id == id; });
  if (g_timers.size() == before) return false;
  // Without this a timer that was due but not yet dispatched would still fire after being killed.
  RemoveTimerMessages(window, id);
  return true;
}

uint32_t GetTickCount() {
  if (g_tick_source) return g_tick_source();
  using namespace std::chrono;
  return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetTickSource(std::function<uint32_t()> source) { g_tick_source = std::move(source); }

int TimerCount() { return static_cast<int>(g_timers.size()); }

}  // namespace ui
