// A real user's input, as a GUI backend receives it from the screen: each
// is queued as a message for its window and, when the pump takes it, acts
// as the same hand on the same control would (the scripted user's actions
// of the headless backend act alike). Nothing happens to a window that has
// gone, is hidden or is disabled by then.
#pragma once

#include <cstddef>
#include <string>

#include "platform/ui/ui_types.h"

namespace ui {

struct UserInput {
  enum class Kind {
    Click,        // a button (a check box toggles itself when automatic)
    Type,         // text: the edit's (or editable combo's) whole new text
    Select,       // index: the item chosen in a list or combo box
    DoubleClick,  // index: the item double-clicked in a list or combo box
    Scroll,       // code: SB_* of a scroll bar, index: the thumb's position
    Key,          // code: VK_RETURN, VK_ESCAPE, VK_TAB or a mnemonic character, for target's dialog
    Close,        // the window's close box: WM_CLOSE
    Focus,        // the user put the keyboard focus on target
    Toolbar,      // code: the command of a toolbar button clicked
    Resize,       // index, code: the new client width and height of a window the user resized
  };
  UserInput() = default;
  UserInput(Kind what, HWND on) : kind(what), target(on) {}
  Kind kind = Kind::Click;
  HWND target = nullptr;  // the control (Key, Close: any window of the dialog)
  std::string text;
  int index = 0;
  int code = 0;
};

// Queues input for its target; false when the target is not a window.
bool PostUserInput(UserInput input);

// Inputs queued for window and not yet performed (a backend leaves the
// text it shows alone while the user's own is still on its way).
std::size_t PendingUserInputs(HWND window);

}  // namespace ui
