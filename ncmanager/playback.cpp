#include "ncmanager/playback.h"

#include "ncmanager/draw_command.h"
#include "ncmanager/manager_state.h"
#include "ncmanager/manager_windows.h"
#include "ncmanager/store_operations.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"
#include "platform/ui/timer.h"

namespace {

// One pending message of the user for the Output Control window, or a
// mouse message, taken and dispatched.
void TakeOneInput() {
  MSG msg{};
  HWND control = NcState().control_window;
  // The null test matters because PeekMessage with a null window would take messages for any
  // window of the thread.
  if ((control != nullptr && ui::PeekMessage(&msg, control, 0, 0, PM_REMOVE)) ||
      ui::PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {
    if (control == nullptr || !ui::IsDialogMessage(control, &msg)) ui::DispatchMessage(&msg);
  }
}

int VisibleLines(HWND list) {
  RECT r{};
  ui::GetClientRect(list, &r);
  int height = static_cast<int>(ui::SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  // An item height of zero or an error value gives 1, which avoids a division by zero.
  return height > 0 ? (r.bottom - r.top) / height : 1;
}

}  // namespace

long Playback(uint32_t delay_ms) {
  NcManager* m = OpenManager();
  if (m == nullptr) return 0;
  HWND list = CommandListBox();
  long top = list != nullptr ? static_cast<long>(ui::SendMessage(list, LB_GETTOPINDEX, 0, 0)) : 0;
  long i = SelectedLine();
  if (i == kNoLine) i = 0;
  int visible = list != nullptr ? VisibleLines(list) : 1;
  m->stop = false;
  uint32_t t = ui::GetTickCount();
  long drawn = 0;
  for (;;) {
    TakeOneInput();
    m = OpenManager();  // the manager may have been closed meanwhile
    if (m == nullptr || m->stop) break;
    if (delay_ms != 0 && ui::GetTickCount() - t <= delay_ms) continue;
    t = ui::GetTickCount();
    NcCommandRecord r{};
    if (!ReadCommand(static_cast<std::size_t>(i), &r)) break;
    DrawCommandInView(&r);
    ++drawn;
    if (static_cast<std::size_t>(i + 1) > m->last_index) break;
    ++i;
    SelectLine(i);
    if (list != nullptr && i > top + visible - 3) {
      top = i;
      ui::SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(i), 0);
      ui::UpdateWindow(list);
    }
  }
  return drawn;
}
