// Creating and destroying the manager's two windows.
#include "ncmanager/manager_state.h"
#include "ncmanager/manager_windows.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/window.h"
#include "platform/ui/resources/module_instance.h"
#include "resources/nc_dialogs.h"

void CreateManagerWindows(HWND view) {
  NcLibraryState& s = NcState();
  HWND list_window = ui::CreateDialogParam(resources::LibraryInstance(), MAKEINTRESOURCE(resources::kNcListDialog),
                                           view, NcListProcedure, 0);
  HWND control = ui::CreateDialogParam(resources::LibraryInstance(), MAKEINTRESOURCE(resources::kNcControlDialog),
                                       view, NcControlProcedure, 0);
  // The handles must be stored before the fill, because CommandListBox finds the list through
  // them.
  s.list_window = list_window;
  s.control_window = control;
  FillCommandList(CommandListBox());
  // Placing comes before showing: while the list window is hidden, its move handler leaves the
  // host's view alone.
  PlaceManagerWindows();
  ui::ShowWindow(list_window, SW_SHOW);
  ui::ShowWindow(control, SW_SHOW);
  ui::SetFocus(CommandListBox());
  SelectLine(0);
}

// The handles are taken out of the state before the windows go, so messages arriving during
// destruction find no list, and a second call does nothing.
void DestroyManagerWindows() {
  NcLibraryState& s = NcState();
  HWND list_window = s.list_window, control = s.control_window;
  s.list_window = nullptr;
  s.control_window = nullptr;
  if (list_window != nullptr) ui::DestroyWindow(list_window);
  if (control != nullptr) ui::DestroyWindow(control);
}
