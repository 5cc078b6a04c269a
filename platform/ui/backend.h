// The seam between the window system and whatever shows it to a user. The
// window system keeps every window, control state and message itself; a
// backend only presents boxes, makes sounds and brings the user's input into
// the queue. The headless backend (scripted user, platform/ui/headless_backend.h)
// is the one built; a GUI backend showing the same templates in real windows
// would implement this interface too.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/ui_types.h"

namespace ui {

struct MessageBoxRequest {
  HWND owner;
  std::string text;
  std::string caption;
  unsigned flags;  // MB_*
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Presents a box and returns the button chosen (an ID* of the box's set).
  virtual int ShowMessageBox(const MessageBoxRequest& box) = 0;
  virtual void Beep(unsigned type) = 0;
  // One pump round begins: the user's input, if any, is posted now.
  virtual void PumpRound() = 0;
  // The queue is empty and modal (null: none) waits: wait up to timeout_ms
  // (UINT32_MAX: no limit) for input. False when the user will give none
  // (headless: nothing scripted can act), so the caller gives up.
  virtual bool WaitForInput(HWND modal, uint32_t timeout_ms) = 0;
  // A window appeared, changed or went (a GUI backend mirrors it).
  virtual void WindowChanged(HWND window) {}
};

// The backend in use (the headless one unless another was set).
Backend& CurrentBackend();
// Installs backend (null: back to headless). The caller keeps ownership.
void SetBackend(Backend* backend);

}  // namespace ui
