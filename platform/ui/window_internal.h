// Inside the window system: the record of one window and the registry that
// maps handles to records. Only platform/ui/*.cpp include this.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ui_types.h"
#include "platform/ui/win_constants.h"
#include "platform/ui/resources/bitmap_resource.h"
#include "platform/ui/resources/dialog_template.h"

namespace ui::detail {

enum class WindowKind { TopLevel, Dialog, Control };

struct ScrollState {
  int minimum = 0;
  int maximum = 0;
  int position = 0;
};

struct ListItem {
  std::string text;
  uintptr_t data = 0;
};

struct Window {
  HWND handle = nullptr;
  WindowKind kind = WindowKind::TopLevel;
  std::string class_name;
  std::string text;
  HWND parent = nullptr;        // control: its dialog; dialog: its owner
  bool child = false;           // part of the parent (controls, child dialogs, child windows)
  std::vector<HWND> children;   // controls (child dialogs, child windows), in creation order
  RECT rect{};                  // pixels; children relative to the parent, others to the screen
  bool visible = true;
  bool enabled = true;
  bool alive = true;
  uint32_t style = 0;           // resources::ControlStyle flags
  intptr_t user_data = 0;       // GWLP_USERDATA
  intptr_t dialog_user = 0;     // DWLP_USER
  intptr_t message_result = 0;  // DWLP_MSGRESULT
  bool needs_paint = false;
  std::vector<std::string> paint_log;

  // Controls.
  resources::ControlKind control_kind = resources::ControlKind::Static;
  int id = 0;
  int check = BST_UNCHECKED;
  bool pushed = false;
  std::vector<ListItem> items;
  bool owner_rows = false;      // list box after LB_SETCOUNT: no items, `rows` rows its owner supplies
  int rows = 0;
  unsigned rows_version = 0;    // grows whenever the owner's rows change (a GUI backend redraws them)
  int selection = -1;
  int top_index = 0;
  int item_height = 16;
  ScrollState bars[3];          // SB_HORZ, SB_VERT (0..100), SB_CTL (0..0)
  int progress_minimum = 0, progress_maximum = 100, progress_position = 0, progress_step = 10;
  int text_limit = 30000;
  int selection_start = 0, selection_end = 0;
  bool modified = false;
  std::vector<TBBUTTON> tool_buttons;
  int tool_images = 0;
  std::vector<TBADDBITMAP> tool_bitmaps;  // the strips added, in order of their first image
  std::vector<int> tool_bitmap_first;     // first image index of each strip
  std::vector<resources::Bitmap> tool_strips;  // the pixels of each strip (empty: none found)
  int tool_image_width = 16, tool_image_height = 15;  // pixels, TB_SETBITMAPSIZE
  int tool_button_width = 0, tool_button_height = 0;  // pixels, TB_SETBUTTONSIZE (0: the image's and a margin)
  std::vector<int> tab_stops;             // list box: LB_SETTABSTOPS, dialog units

  // Dialogs and top-level windows.
  DLGPROC dialog_procedure = nullptr;
  WNDPROC window_procedure = nullptr;
  std::string template_name;
  HINSTANCE instance = nullptr;  // the module of the template (its bitmaps)
  std::string font;             // the template's font and size (points)
  int font_points = 8;
  int base_x = 6, base_y = 13;  // dialog base units, pixels (see MapDialogRect)
  bool modal = false;
  bool ended = false;
  intptr_t result = 0;
};

using WindowPtr = std::shared_ptr<Window>;

// The live window of handle, or null (stale, null or never a handle).
WindowPtr Find(HWND handle);
// A new window of kind, registered under a fresh handle.
WindowPtr NewWindow(WindowKind kind);
// Every live window, oldest first.
std::vector<WindowPtr> AllWindows();
// Drops the record of a destroyed window.
void Forget(HWND handle);
// A control of kind in parent at rect (pixels in the parent).
WindowPtr MakeControl(const WindowPtr& parent, resources::ControlKind kind, int id, const char* text,
                      const RECT& rect, uint32_t style);

// The items of a list or combo box: those it holds, or its owner's rows.
int ItemCount(const Window& w);
// The text of item index ("" when there is none); the owner is asked for
// a row it supplies.
std::string ItemText(const WindowPtr& w, int index);

bool IsDescendant(HWND window, HWND ancestor);  // window is ancestor or lies inside it
bool IsButtonKind(resources::ControlKind kind);
bool IsOwnerDrawn(const Window& w);
// A window of the top-level kind (a child window too) with a procedure:
// invalidated, it is sent WM_PAINT.
bool PaintsItself(const Window& w);

// The built-in behaviour of controls (controls.cpp, list_controls.cpp, toolbar.cpp).
LRESULT ControlProcedure(const WindowPtr& control, uint32_t message, WPARAM wparam, LPARAM lparam);
LRESULT ListProcedure(const WindowPtr& control, uint32_t message, WPARAM wparam, LPARAM lparam, bool* handled);
LRESULT ToolbarProcedure(const WindowPtr& control, uint32_t message, WPARAM wparam, LPARAM lparam, bool* handled);
// Sends WM_COMMAND (id, code) from control to its parent.
void NotifyParent(const WindowPtr& control, int code);
// A click on a button: automatic kinds change state, then BN_CLICKED.
void ClickButton(const WindowPtr& button);
// A click on toolbar button command; false when no enabled button has it.
bool ClickToolbarButton(const WindowPtr& toolbar, int command);
// Sets the text of a window as WM_SETTEXT does (edits notify EN_CHANGE).
void SetText(const WindowPtr& w, std::string text);
// WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH for any window; *handled
// false for other messages.
LRESULT TextMessage(const WindowPtr& w, uint32_t message, WPARAM wparam, LPARAM lparam, bool* handled);
// Copies text into buffer (size-1 characters at most); the length copied.
int CopyText(const std::string& text, char* buffer, int size);

// Painting (painting.cpp): sends WM_DRAWITEM for every dirty, visible,
// owner-drawn control (all when filter is null, else those inside filter).
void PaintPending(HWND filter);
void PaintNow(const WindowPtr& w);
void MarkDirty(const WindowPtr& w);
// Sends WM_MEASUREITEM for an owner-drawn list or combo box.
void MeasureItems(const WindowPtr& control);

// Queue internals (message_queue.cpp).
void PostTimerMessage(HWND window, uintptr_t id, LPARAM procedure);
void RemoveTimerMessages(HWND window, uintptr_t id);
void ClearQueue();
// Timers (timer.cpp).
void PostDueTimers();
bool NextTimerDue(uint32_t* ms_from_now);  // false when no timer is armed
TIMERPROC TimerProcedure(HWND window, uintptr_t id, bool* known);
void KillWindowTimers(HWND window);
void ClearTimers();
// Focus (window_state.cpp): forget it when the window goes.
void DropFocusInside(HWND window);
// Moves the focus without telling anyone (a dialog ending or restoring it).
void SetFocusSilently(HWND window);

// The dialog manager (dialog.cpp): a key in a dialog (VK_RETURN, VK_ESCAPE,
// VK_TAB or a mnemonic character); false when the dialog has no use for it.
bool HandleDialogKey(HWND dialog, unsigned key);
// The message that carries a scripted user action to its dialog; passes
// every message-number filter. lParam: the action's number.
constexpr uint32_t kScriptMessage = WM_APP + 0x3FF0;
// The message that carries a real user's input (a GUI backend's) to its
// window; passes every filter too. lParam: the input's number.
constexpr uint32_t kUserInputMessage = WM_APP + 0x3FF1;
// Performs a user's input taken from the queue (user_input.cpp).
void PerformUserInput(LPARAM number);
// Performs a scripted action taken from the queue (scripted_user.cpp).
void PerformScriptedAction(HWND target, LPARAM number);

// Message boxes (message_box.cpp): the buttons of a box's flags in order,
// its default button, and the ID* result of a button name (0 when none).
std::vector<int> BoxButtons(unsigned flags);
int DefaultBoxButton(unsigned flags);
int ResultFromName(std::string name);

std::string Lower(std::string text);
bool SameNoCase(const std::string& a, const std::string& b);

}  // namespace ui::detail
