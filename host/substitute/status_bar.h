// The host frame's status bar: a strip across the frame, above the view or
// below it ([Status] "On Top" of the application ini, default 1), three
// text lines of the dialog font high (the room the NC output manager
// leaves for it), showing what the library last reported through
// UpdateStatusBar.
#pragma once

#include <string>

#include "platform/ui/ui_types.h"

namespace substitute {

// The bar as a child of frame (it paints itself).
HWND CreateStatusBar(HWND frame);

// Its height in pixels, and whether it runs along the frame's top.
int StatusBarHeight();
bool StatusBarOnTop();

// The text the bar shows: "Ready" until the library reports; the depth as
// "Depth: 0.3175" (code 4117), any other report as "4001: 2.5".
std::string StatusBarText();

// Repaints the bar after a report.
void StatusBarChanged();

}  // namespace substitute
