#include "ncmanager/send_editor.h"

#include "host/host.h"
#include "ncmanager/manager_windows.h"
#include "ncmanager/nc_output.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/resources/module_instance.h"
#include "resources/nc_dialogs.h"
#include "transport/plot_head_data.h"
#include "transport/output_channel.h"

namespace {

intptr_t SendEditorProcedure(HWND dialog, uint32_t message, WPARAM wparam, LPARAM) {
  using namespace resources;
  if (message == WM_INITDIALOG) {
    host::TranslateDialog(dialog);
    ui::CheckDlgButton(dialog, kNcSendMachine, BST_UNCHECKED);
    ui::CheckDlgButton(dialog, kNcSendFile, BST_UNCHECKED);
    ui::CheckDlgButton(dialog, kNcSendFromLine, BST_UNCHECKED);
    PlotHeadData head{};
    LoadPlotHeadData(&head);
    ui::CheckDlgButton(dialog, head.port == kPortFile ? kNcSendFile : kNcSendMachine, BST_CHECKED);
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  if (LOWORD(wparam) == IDCANCEL) {
    ui::EndDialog(dialog, IDCANCEL);
    return 1;
  }
  if (LOWORD(wparam) != IDOK) return 0;
  long s = SelectedLine();
  bool from_line = ui::IsDlgButtonChecked(dialog, kNcSendFromLine) == BST_CHECKED;
  if (s == kNoLine && from_line) return 1;
  bool to_file = ui::IsDlgButtonChecked(dialog, kNcSendFile) == BST_CHECKED;
  ui::EndDialog(dialog, IDOK);
  long start = from_line ? s : -1;
  if (to_file) {
    SaveCommandsToFile(start);
  } else {
    SendCommandsToMachine(start);
  }
  return 1;
}

}  // namespace

void RunSendEditor(HWND owner) {
  ui::DialogBoxParam(resources::LibraryInstance(), MAKEINTRESOURCE(resources::kNcSendEditorDialog), owner,
                     SendEditorProcedure, 0);
}
