// The headless backend: nothing is shown; the scripted user
// (platform/ui/scripted_user.h) answers boxes and acts in dialogs, and the
// beep is logged. Used by the tests and the command-line host.
#pragma once

#include <optional>

#include "platform/ui/backend.h"
#include "platform/ui/scripted_user.h"

namespace ui {

class HeadlessBackend : public Backend {
 public:
  int ShowMessageBox(const MessageBoxRequest& box) override;
  void Beep(unsigned type) override;
  void PumpRound() override;
  bool WaitForInput(HWND modal, uint32_t timeout_ms) override;
};

HeadlessBackend& Headless();

namespace detail {

// The scripted user's side of the backend (scripted_user.cpp).
// The next answer for a box (0: its default button).
int NextBoxAnswer();
// Posts the next action to its dialog when its rounds have passed.
void ScriptPumpRound();
// True when the next action has a dialog to act on.
bool ScriptCanAct();
// The posted action of number, taken out of the store.
std::optional<script::Action> TakePostedAction(LPARAM number);

}  // namespace detail
}  // namespace ui
