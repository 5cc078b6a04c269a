// Toolbars: a row of command buttons added at run time (TB_ADDBUTTONS); a
// click sends WM_COMMAND (command id, BN_CLICKED) from the toolbar to its
// parent. Tooltips ask the parent for their text by WM_NOTIFY. Button
// images come from strips of images side by side (TB_ADDBITMAP: a module's
// bitmap resource as it is, or a loaded bitmap, say one mapped to the
// system's colours, whose pixels the toolbar copies), each image as wide
// as TB_SETBITMAPSIZE says (16 x 15 pixels unless set).
#pragma once

#include <string>

#include "platform/ui/ui_types.h"

namespace ui {

// The tooltip of toolbar button command: the parent answers WM_NOTIFY
// TTN_GETDISPINFOA (idFrom = command) through lpszText or szText. At most 79
// characters; "" when there is no toolbar or no text.
std::string ToolTipText(HWND toolbar, int command);

}  // namespace ui
