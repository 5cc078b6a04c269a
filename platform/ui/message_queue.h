// Messages: sending (a direct call of the window's procedure), posting (the
// thread's one queue) and the pump calls that long loops and dialogs use.
// Everything runs on the one user-interface thread.
#pragma once

#include <cstdint>

#include "platform/ui/ui_types.h"
#include "platform/ui/win_constants.h"

namespace ui {

// Calls the procedure of window at once: a dialog's procedure, a control's
// built-in behaviour (LB_, CB_, EM_, BM_, SBM_, PBM_, TB_ and text messages),
// a top-level window's procedure. 0 for no window.
LRESULT SendMessage(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

// Queues a message for window (null: a thread message). False when window
// is neither null nor a window.
bool PostMessage(HWND window, uint32_t message, WPARAM wparam, LPARAM lparam);

// Takes the next message for window (null: any; otherwise the window and its
// controls) whose number lies in first..last (both 0: any) into *msg, and
// with PM_REMOVE removes it. When the queue holds none, due timers yield
// WM_TIMER and pending repaints are done. Each call is one pump round, in
// which the user (the backend) may act. False when there is no message.
bool PeekMessage(MSG* msg, HWND window, uint32_t first, uint32_t last, unsigned remove);

// As PeekMessage with PM_REMOVE, waiting for a message: sleeps until the next
// timer is due. Returns 0 for WM_QUIT, and also (headless) when there is
// nothing left to wait for: no message, no timer, no user input.
int GetMessage(MSG* msg, HWND window, uint32_t first, uint32_t last);

// Keyboard translation: WM_KEYDOWN of a key that gives a character
// (platform/ui/keyboard.h) posts WM_CHAR with it to the same window. True
// for key messages whether or not they give one, false for others.
bool TranslateMessage(const MSG* msg);

// Delivers a taken message: WM_TIMER with a timer procedure calls it,
// otherwise the window's procedure; returns its result (0 for a thread
// message).
LRESULT DispatchMessage(const MSG* msg);

// The dialog manager: when msg is for dialog or one of its controls it is
// handled here (keys: Enter the default button, Escape IDCANCEL, a mnemonic
// key its button) or dispatched, and the result is true; otherwise false and
// the caller translates and dispatches it.
bool IsDialogMessage(HWND dialog, MSG* msg);

// Posts WM_QUIT with exit_code.
void PostQuitMessage(int exit_code);

// Messages waiting in the queue, and pump rounds since the start (tests).
int QueuedMessageCount();
uint64_t PumpRounds();

}  // namespace ui
