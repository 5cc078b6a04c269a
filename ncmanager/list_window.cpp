// The NC list window (dialog 1850): the command list, whose rows are the
// store's records (the list asks for the lines it shows); a selection draws
// its command.
#include <algorithm>
#include <cstring>

#include "host/host.h"
#include "ncmanager/command_editing.h"
#include "ncmanager/draw_command.h"
#include "ncmanager/manager_state.h"
#include "ncmanager/manager_windows.h"
#include "ncmanager/store_operations.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"
#include "platform/ui/resources/module_instance.h"
#include "resources/nc_dialogs.h"

namespace {

// Makes the list one whose rows this window supplies, with room for the
// store's lines; warns when the list cannot take that many. The lines
// themselves are made only when shown, so no storage is reserved for their
// texts.
void ReserveLines(HWND list, const CommandStore& store) {
  ui::SendMessage(list, LB_SETCOUNT, 0, 0);
  LRESULT ok = ui::SendMessage(list, LB_INITSTORAGE, store.Count() + 1, 0);
  if (ok == LB_ERRSPACE) {
    char text[128], caption[64];
    host::TString("(*v*)Not enough memory. File will be truncated", text, sizeof text);
    host::TString("(*v*)Warning", caption, sizeof caption);
    ui::MessageBox(NcState().list_window, text, caption, MB_OK | MB_ICONEXCLAMATION);
  }
}

// The Processing Commands window, shown while the list fills.
HWND OpenProgress(std::size_t count) {
  // The window needs no message handling of its own, hence the empty procedure. Null is a valid
  // result: the list is then filled without a progress display.
  HWND progress = ui::CreateDialogParam(resources::LibraryInstance(), MAKEINTRESOURCE(resources::kNcProcessingDialog),
                                        nullptr, [](HWND, uint32_t, WPARAM, LPARAM) -> intptr_t { return 0; }, 0);
  if (progress == nullptr) return nullptr;
  host::TranslateDialog(progress);
  ui::SendDlgItemMessage(progress, resources::kNcProcessingBar, PBM_SETRANGE32, 0, static_cast<LPARAM>(count));
  ui::SendDlgItemMessage(progress, resources::kNcProcessingBar, PBM_SETSTEP, 1, 0);
  return progress;
}

// The list has the store's lines (as many as it can take); the deepest
// depth and the line numbers' counts were taken when the store was opened
// and checked, so nothing here reads the store.
void FillList(HWND list) {
  NcManager* m = OpenManager();
  if (m == nullptr || list == nullptr) return;
  HWND progress = OpenProgress(m->store.Count());
  double& deepest = NcState().deepest_depth;
  deepest = std::max(deepest, m->deepest_z);
  if (progress != nullptr) {
    ui::SendDlgItemMessage(progress, resources::kNcProcessingBar, PBM_SETPOS, m->store.Count(), 0);
  }
  ui::SendMessage(list, LB_SETCOUNT, m->store.Count(), 0);  // LB_ERRSPACE: as many as the list takes
  LRESULT lines = ui::SendMessage(list, LB_GETCOUNT, 0, 0);
  m->last_index = lines > 0 ? static_cast<std::size_t>(lines - 1) : 0;
  if (progress != nullptr) ui::DestroyWindow(progress);
}

void DrawSelected() {
  long line = SelectedLine();
  NcCommandRecord r{};
  if (line != kNoLine && ReadCommand(static_cast<std::size_t>(line), &r)) DrawCommandInView(&r);
}

// Edits the selected command when the list has more than one line; the
// list has the focus again afterwards.
void EditSelected() {
  long line = SelectedLine();
  HWND list = CommandListBox();
  if (line == kNoLine || list == nullptr || ui::SendMessage(list, LB_GETCOUNT, 0, 0) <= 1) return;
  EditCommand(static_cast<std::size_t>(line));
  ui::SetFocus(list);
}

// Once the list window has been shown, moving it resizes the host's view
// (its position and height kept) so that the view ends where the list
// window begins.
void KeepViewBeside(int x) {
  // x counts from the frame's left edge. With the frame at 100, x = 600 and the view at 110, the
  // width becomes 100 + 600 - 110 = 590, so the right edge falls at 700. Moves made before the
  // window is shown are ignored.
  if (!ui::IsWindowVisible(NcState().list_window)) return;
  HWND current = host::CurrentWindow();
  RECT frame{}, view{};
  if (!ui::GetWindowRect(host::ParentWindow(), &frame) || !ui::GetWindowRect(current, &view)) return;
  ui::MoveWindow(current, view.left, view.top, frame.left + x - view.left, view.bottom - view.top, true);
}

}  // namespace

void FillCommandList(HWND list) { FillList(list); }

intptr_t NcListProcedure(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      NcState().list_window = dialog;
      NcManager* m = OpenManager();
      HWND list = ui::GetDlgItem(dialog, resources::kNcCommandList);
      if (m != nullptr) ReserveLines(list, m->store);
      host::TranslateDialog(dialog);
      ui::SetFocus(list);
      return 0;
    }
    case WM_NOTIFY: {
      auto* info = reinterpret_cast<NMLBDISPINFOA*>(lparam);
      if (info == nullptr || info->hdr.code != LBN_GETDISPINFOA || info->hdr.idFrom != resources::kNcCommandList) {
        return 0;
      }
      std::string line = ListRowText(static_cast<std::size_t>(std::max(info->row, 0)));
      std::size_t n = std::min(line.size(), sizeof info->szText - 1);
      std::memcpy(info->szText, line.data(), n);
      info->szText[n] = '\0';
      return 1;
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == resources::kNcCommandList && HIWORD(wparam) == LBN_SELCHANGE) DrawSelected();
      if ((LOWORD(wparam) == resources::kNcCommandList && HIWORD(wparam) == LBN_DBLCLK) || LOWORD(wparam) == IDOK) {
        EditSelected();  // a double click, or Enter in the list
      }
      return 1;
    case WM_SIZE: FitListToWindow(); return 1;
    case WM_MOVE: KeepViewBeside(static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lparam)))); return 1;
    case WM_DESTROY:
      if (NcState().list_window == dialog) NcState().list_window = nullptr;
      return 0;
    default: return 0;
  }
}

void FitListToWindow() {
  RECT client{};
  HWND list = CommandListBox();
  if (list != nullptr && ui::GetClientRect(NcState().list_window, &client)) {
    ui::MoveWindow(list, 0, 0, client.right - client.left, client.bottom - client.top, true);
  }
}

long SelectedLine() {
  HWND list = CommandListBox();
  return list == nullptr ? kNoLine : static_cast<long>(ui::SendMessage(list, LB_GETCURSEL, 0, 0));
}

// Setting the selection by message sends no LBN_SELCHANGE, so the command is not drawn; -1 clears
// the selection.
void SelectLine(long line) {
  HWND list = CommandListBox();
  if (list != nullptr) ui::SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
}

