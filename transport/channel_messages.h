// The output channel's message boxes: the library's own texts, translated
// through the host, shown through the host's message box.
#pragma once

#include "tesout/win_types.h"

namespace transport {

// Message box styles and results of the window system.
inline constexpr unsigned kBoxOk = 0x0;
inline constexpr unsigned kBoxOkCancel = 0x1;
inline constexpr unsigned kBoxIconStop = 0x10;
inline constexpr unsigned kBoxIconQuestion = 0x20;
inline constexpr unsigned kBoxIconExclamation = 0x30;
inline constexpr int kBoxResultOk = 1;
inline constexpr int kBoxResultCancel = 2;

// Shows `text` (translated) with `caption` (translated; null: the host's
// application name) owned by `owner`. Returns the button pressed, 0 when
// no box could be shown.
int ShowChannelBox(HWND owner, const char* text, const char* caption, unsigned flags);

}  // namespace transport
