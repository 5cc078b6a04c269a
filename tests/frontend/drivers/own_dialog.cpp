// A driver library with its own Move Control dialog procedure but no dialog
// template of its own. The procedure ends the dialog at once with 100 plus
// its creation parameter, so a test sees which template mode ran.
#include <cstdint>

struct TesWindow;
namespace ui {
bool EndDialog(TesWindow* dialog, intptr_t result);  // resolved in the library that loads this one
}

extern "C" __attribute__((visibility("default"))) intptr_t MoveCtrlDlg(TesWindow* dialog, uint32_t message,
                                                                       uintptr_t, intptr_t lparam) {
  if (message != 0x0110) return 0;  // WM_INITDIALOG
  ui::EndDialog(dialog, 100 + lparam);
  return 0;
}
