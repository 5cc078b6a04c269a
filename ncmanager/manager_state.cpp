/*
 * Holds the one state object that the manager's windows and entry points share, handed out by
 * reference or raw pointer.
 */
#include "ncmanager/manager_state.h"

#include "platform/ui/dialog_items.h"

namespace {
NcLibraryState g_state;
}

NcLibraryState& NcState() { return g_state; }
NcManager* OpenManager() { return g_state.manager.get(); }
HWND CommandListBox() { return g_state.list_window == nullptr ? nullptr : ui::GetDlgItem(g_state.list_window, kNcListId); }
