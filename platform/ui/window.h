// Windows and their handles in the library's own window system.
//
// A handle (HWND) names a window until it is destroyed and is never reused,
// so a stale handle is simply invalid (IsWindow false) and every call below
// is harmless on it. Kinds of window: top-level windows with a class name
// (the host's main window "KelvaneWClass"), child windows of a class inside
// another window (the host's view in its frame), dialogs
// (platform/ui/dialog.h) and the controls of dialogs. Coordinates are pixels; a child's position is
// relative to its parent's client area, a top-level window's to the screen.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/ui_types.h"
#include "platform/ui/win_constants.h"
#include "platform/ui/resources/dialog_template.h"

namespace ui {

// A top-level window of class class_name (compared without regard to case)
// titled title, visible, with an optional window procedure (null: messages
// get 0). Registered for FindWindow. Never fails.
HWND CreateTopLevelWindow(const char* class_name, const char* title, WNDPROC procedure = nullptr);

// A window of class class_name inside parent at rect (pixels in the
// parent's client area), visible, with an optional window procedure: it is
// shown and hidden with its parent, destroyed with it, repainted as a
// top-level window is (WM_PAINT to its procedure), and not found by
// FindWindow. Null when parent is not a window.
HWND CreateChildWindow(HWND parent, const char* class_name, WNDPROC procedure, const RECT& rect);

// A control created at run time (as a toolbar is), child of parent, at rect
// (pixels in the parent), visible unless style has kHidden. Null when parent
// is not a window.
HWND CreateControl(HWND parent, resources::ControlKind kind, int id, const char* text, const RECT& rect,
                   uint32_t style = 0);

// The first top-level window of that class (null: any class) whose title is
// title (null: any title); null when none.
HWND FindWindow(const char* class_name, const char* title_or_null);

// Destroys the window, its controls and the windows it owns: each gets
// WM_DESTROY first. False when window is not a window.
bool DestroyWindow(HWND window);
bool IsWindow(HWND window);

// Text of a window (a dialog's caption, a control's text). GetWindowText
// copies at most size-1 characters and terminates; returns the length copied.
bool SetWindowText(HWND window, const char* text);
int GetWindowText(HWND window, char* buffer, int size);
int GetWindowTextLength(HWND window);
std::string WindowText(HWND window);  // "" for no window

// Enabled state. EnableWindow returns true when the window was disabled before.
bool EnableWindow(HWND window, bool enable);
bool IsWindowEnabled(HWND window);

// Visibility. ShowWindow takes SW_*; returns true when it was visible before.
// IsWindowVisible is true when the window and all its parents are visible.
bool ShowWindow(HWND window, int command);
bool IsWindowVisible(HWND window);

// Keyboard focus. SetFocus returns the window that had it; the windows get
// WM_KILLFOCUS / WM_SETFOCUS and edits, lists and combos notify their
// dialog (EN_/LBN_/CBN_ KILLFOCUS and SETFOCUS). Null takes the focus away.
HWND SetFocus(HWND window);
HWND GetFocus();

// Family. GetParent of a dialog is its owner; of a control its dialog; of
// a child window the window it lies in.
HWND GetParent(HWND window);
int GetDlgCtrlID(HWND control);                 // 0 for no control
std::vector<HWND> ChildWindows(HWND window);    // its controls and child windows, in creation order
std::string ClassName(HWND window);             // "#32770" for dialogs, "Button", "Edit"...
// The kind of a control (Static for windows that are not controls).
resources::ControlKind ControlKindOf(HWND control);
uint32_t StyleOf(HWND window);                   // ControlStyle flags

// Position and size. GetWindowRect in screen pixels, GetClientRect from 0,0.
bool GetWindowRect(HWND window, RECT* rect);
bool GetClientRect(HWND window, RECT* rect);
// MoveWindow: x, y in the parent's client area (a child) or on the screen;
// with repaint the window is invalidated (see InvalidateRect).
bool MoveWindow(HWND window, int x, int y, int width, int height, bool repaint);
// Dialog units of dialog to pixels: x by a quarter, y by an eighth of the
// dialog's base units (its font's average character width and height; the
// headless backend's are 6 x 13, those of the templates' 8-point font).
bool MapDialogRect(HWND dialog, RECT* rect);

// One word of the window's own storage: GWLP_USERDATA, DWLP_USER or
// DWLP_MSGRESULT. Set returns the previous value; 0 for other slots.
intptr_t SetWindowLongPtr(HWND window, int slot, intptr_t value);
intptr_t GetWindowLongPtr(HWND window, int slot);

// Repainting: owner-drawn controls (and the controls of a window) are sent
// WM_DRAWITEM, and an invalidated top-level or child window with a procedure
// WM_PAINT, when the pump next finds the queue empty, or at once by
// UpdateWindow.
bool InvalidateRect(HWND window, const RECT* rect, bool erase);
bool UpdateWindow(HWND window);

// Scroll bars: bar SB_CTL for a scroll bar control, SB_HORZ / SB_VERT for a
// window's own. The position is kept within the range. SetScrollPos returns
// the previous position; GetScrollPos 0 for no window.
bool SetScrollRange(HWND window, int bar, int minimum, int maximum, bool redraw);
bool GetScrollRange(HWND window, int bar, int* minimum, int* maximum);
int SetScrollPos(HWND window, int bar, int position, bool redraw);
int GetScrollPos(HWND window, int bar);

// Every window there is, destroyed; focus, queue and timers cleared (tests).
void DestroyAllWindows();

}  // namespace ui
