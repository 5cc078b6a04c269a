// Toolbars: a row of command buttons added at run time (TB_ADDBUTTONS); a
// click sends WM_COMMAND (command id, BN_CLICKED) from the toolbar to its
// parent. Tooltips ask the parent for their text by WM_NOTIFY.
#pragma once

#include <string>

#include "platform/ui/ui_types.h"

namespace ui {

// The tooltip of toolbar button command: the parent answers WM_NOTIFY
// TTN_GETDISPINFOA (idFrom = command) through lpszText or szText. At most 79
// characters; "" when there is no toolbar or no text.
std::string ToolTipText(HWND toolbar, int command);

}  // namespace ui
