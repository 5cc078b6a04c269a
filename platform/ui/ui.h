// The library's window system in one include: windows, dialogs and their
// controls, messages and the pump, timers, message boxes and drawing.
#pragma once

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/drawing.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/timer.h"
#include "platform/ui/ui_types.h"
#include "platform/ui/win_constants.h"
#include "platform/ui/window.h"

namespace ui {

// Back to a fresh window system: every window destroyed, queue and timers
// emptied, focus cleared, the scripted user reset (tests).
void ResetForTesting();

}  // namespace ui
