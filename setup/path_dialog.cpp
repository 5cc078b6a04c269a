#include "tesout/dialogs.h"

#include "host/host.h"
#include "setup/profile_writes.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/window.h"
#include "resources/pathdlg.h"
#include "setup/folder_browser.h"

namespace {

using namespace resources;

constexpr int kPathChars = 259;
constexpr int kExtensionChars = 3;

struct PathField {
  int id;
  const char* key;
  int chars;
};
constexpr PathField kFields[] = {
    {kPathFolder, "Path", kPathChars},
    {kPathFileName, "File Name", kPathChars},
    {kPathExtension, "Extension", kExtensionChars},
};

void InitDialog(HWND dialog) {
  host::TranslateDialog(dialog);
  for (const PathField& f : kFields) {
    // Room for the longest field, 259 characters, and its terminator; the size passed on is
    // f.chars + 1, so an extension is read into at most 4 bytes.
    char text[kPathChars + 2] = "";
    host::GetStringDeviceNull("Port Setup", f.key, text, f.chars + 1);
    ui::SendDlgItemMessage(dialog, f.id, EM_LIMITTEXT, f.chars, 0);
    ui::SetDlgItemText(dialog, f.id, text);
  }
  ui::SetFocus(ui::GetDlgItem(dialog, kPathFolder));
  // The range 0 to -1 selects the whole text, so typing replaces the old path.
  ui::SendDlgItemMessage(dialog, kPathFolder, EM_SETSEL, 0, -1);
}

void Store(HWND dialog) {
  for (const PathField& f : kFields) {
    char text[kPathChars + 2] = "";
    ui::GetDlgItemText(dialog, f.id, text, f.chars + 1);
    StoreDeviceString("Port Setup", f.key, text);
  }
}

void Browse(HWND dialog) {
  char folder[kFolderPathBytes] = "";
  // Any result but 1 leaves both the field and the setting untouched.
  if (BrowseForFolder(dialog, folder) != 1) return;
  ui::SetDlgItemText(dialog, kPathFolder, folder);
  host::WriteStringDevice("Port Setup", "Path", folder);
}

}  // namespace

extern "C" intptr_t TES_API PathDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) {
    InitDialog(dialog);
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  switch (LOWORD(wparam)) {
    case IDOK:
      Store(dialog);
      ui::EndDialog(dialog, 1);
      break;
    case IDCANCEL:
      ui::EndDialog(dialog, 0);
      break;
    case kPathBrowse:
      Browse(dialog);
      break;
    default:
      break;
  }
  return 1;
}
