// Default handlers that are not built yet. Each answers with the failure
// result its slot defines and writes a debug line, so a host that reaches
// one sees a failed call, never a stopped process. The handler's real
// definition replaces its function here.
#include "frontend/default_handlers.h"
#include "frontend/messages.h"
#include "platform/ui/dialog.h"
#include "platform/ui/win_constants.h"

namespace {

void ReportNotBuilt(const char* name) { ReportMessage(kMessageDebug, "%s is not built yet", name); }

}  // namespace

// The Move Control dialog closes as soon as it opens, with 0: the result of
// a Move Control run that did not happen.
intptr_t MoveCtrlDlgProc(HWND dialog, uint32_t message, WPARAM, LPARAM) {
  if (message != WM_INITDIALOG) return 0;
  ReportNotBuilt("MoveCtrlDlgProc");
  ui::EndDialog(dialog, 0);
  return 1;
}
