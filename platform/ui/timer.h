// One-shot timers on a steady millisecond clock. A timer fires once: when
// it is due, the pump finds the queue empty and yields WM_TIMER (wParam: the
// timer id, lParam: the timer procedure), which DispatchMessage hands to the
// procedure, or to the window's procedure when the timer has none. A fired
// timer stays known (KillTimer succeeds) until it is killed.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/ui/ui_types.h"

namespace ui {

// Starts a timer of ms milliseconds. With a window, id names it (an existing
// timer of that window and id restarts) and the result is id; without one, a
// fresh id is chosen and returned. 0 on failure (window given but not a
// window; a window timer with id 0).
uintptr_t SetTimer(HWND window, uintptr_t id, uint32_t ms, TIMERPROC procedure);

// Forgets the timer (window, id); false when there is none.
bool KillTimer(HWND window, uintptr_t id);

// Milliseconds of a steady clock (wraps after 49.7 days).
uint32_t GetTickCount();

// Replaces the clock (tests); an empty function restores the steady clock.
void SetTickSource(std::function<uint32_t()> source);

// Timers known now (tests).
int TimerCount();

}  // namespace ui
