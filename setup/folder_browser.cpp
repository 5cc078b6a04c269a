#include "setup/folder_browser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "host/host.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/folder_browser.h"
#include "platform/ui/message_box.h"
#include "resources/folderdlg.h"
#include "platform/ui/resources/module_instance.h"

namespace {

namespace fs = std::filesystem;
using namespace resources;

// Shared by the dialog's handlers and reset at the start of each browse, so one browse can run at
// a time.
struct FolderState {
  std::string shown;   // the folder whose contents the list shows
  std::string chosen;  // the result
};
FolderState g_folder;

bool IsFolder(const std::string& path) {
  std::error_code error;
  // The error code form makes an unreadable or missing path count as no folder instead of
  // throwing.
  return !path.empty() && fs::is_directory(path, error);
}

// The path without "." and ".." steps or a trailing slash (the root stays "/").
std::string Normal(const fs::path& path) {
  // Works on the text alone, without touching the disk. "/a/b/.." becomes "/a/", and the loop then
  // takes off the last slash.
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

std::string StartFolder() {
  char spool[kFolderPathBytes] = "";
  host::GetStringDevice("Port Setup", "RemoteSpool", spool, sizeof spool);
  if (std::strcmp(spool, "unknown") != 0 && IsFolder(spool)) return spool;
  std::error_code error;
  fs::path here = fs::current_path(error);
  // The root stands in when the working directory cannot be read.
  return error ? "/" : here.string();
}

// The list: ".." (unless at the root) and every folder inside `shown`.
void ListFolder(HWND dialog, const std::string& folder) {
  // Set before the list is filled, since SelectedFolder joins the item names to it.
  g_folder.shown = Normal(folder);
  ui::SetDlgItemText(dialog, kFolderPath, g_folder.shown.c_str());
  ui::SendDlgItemMessage(dialog, kFolderList, LB_RESETCONTENT, 0, 0);
  if (fs::path(g_folder.shown) != fs::path(g_folder.shown).root_path()) {
    ui::SendDlgItemMessage(dialog, kFolderList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(".."));
  }
  std::error_code error;
  // An error while opening or stepping ends the loop; the names added until then stay in the list.
  for (fs::directory_iterator it(g_folder.shown, error), end; !error && it != end; it.increment(error)) {
    std::error_code kind_error;
    // A link to a folder counts as one. An entry whose kind cannot be read is left out.
    if (!it->is_directory(kind_error)) continue;
    std::string name = it->path().filename().string();
    ui::SendDlgItemMessage(dialog, kFolderList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
  }
}

std::string SelectedFolder(HWND dialog) {
  HWND list = ui::GetDlgItem(dialog, kFolderList);
  int index = static_cast<int>(ui::SendDlgItemMessage(dialog, kFolderList, LB_GETCURSEL, 0, 0));
  // A negative index means no selection; the empty result tells the caller to do nothing.
  if (index < 0) return "";
  // The ".." item needs no case of its own: "/a/b" joined with ".." is normalised to "/a".
  return Normal(fs::path(g_folder.shown) / ui::ListItemText(list, index));
}

void Confirm(HWND dialog) {
  std::string typed = ui::DlgItemText(dialog, kFolderPath);
  // The path field decides, not the list, so a typed path works too. The size limit leaves room
  // for the terminating zero: 259 characters pass, 260 do not. After a refusal the dialog stays
  // open.
  if (!IsFolder(typed) || typed.size() >= kFolderPathBytes) {
    char text[300];
    host::TString("(*v*)Choose an existing folder.", text, sizeof text);
    host::TMessageBox(dialog, text, "(*v*)Browse for Folder", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  g_folder.chosen = typed;
  ui::EndDialog(dialog, 1);
}

void OnCommand(HWND dialog, int id, int notification) {
  if (id == IDOK) return Confirm(dialog);
  if (id == IDCANCEL) {
    ui::EndDialog(dialog, 0);
    return;
  }
  if (id != kFolderList) return;
  std::string folder = SelectedFolder(dialog);
  if (folder.empty()) return;
  // Selecting shows the path but leaves the list where it is. OK therefore takes the selected
  // folder without the user having to enter it.
  if (notification == LBN_SELCHANGE) ui::SetDlgItemText(dialog, kFolderPath, folder.c_str());
  // The folder was read above, before this call empties the list and with it the selection.
  if (notification == LBN_DBLCLK) ListFolder(dialog, folder);
}

intptr_t FolderDlgProc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM) {
  if (message == WM_INITDIALOG) {
    host::TranslateDialog(dialog);
    char title[81] = "";
    host::TString("(*v*)Choose a directory:", title, sizeof title);
    ui::SetDlgItemText(dialog, kFolderTitle, title);
    ListFolder(dialog, StartFolder());
    return 1;
  }
  if (message == WM_COMMAND) {
    OnCommand(dialog, LOWORD(wparam), HIWORD(wparam));
    return 1;
  }
  return 0;
}

}  // namespace

int BrowseForFolder(HWND owner, char* buffer) {
  if (buffer == nullptr) return 0;
  // A result left from an earlier call must not reach this one.
  g_folder = FolderState{};
  // The system's own browser, where the window system shows one.
  char title[81] = "";
  host::TString("(*v*)Choose a directory:", title, sizeof title);
  std::string start = StartFolder(), chosen;
  // An answer of 0 ends the browse without a choice and 1 brings a path; with other values the
  // dialog below takes over.
  int offered = ui::ChooseSystemFolder(ui::FolderRequest{owner, title, start.c_str()}, &chosen);
  if (offered == 0) return 0;
  if (offered == 1) {
    // The same conditions as in Confirm, but here a refusal ends the browse with 0 and no message.
    if (!IsFolder(chosen) || chosen.size() >= kFolderPathBytes) return 0;
    std::snprintf(buffer, kFolderPathBytes, "%s", chosen.c_str());
    return 1;
  }
  intptr_t result = host::AdjDialogBoxParam(LibraryInstance(), kFolderTemplate, owner, FolderDlgProc, 0);
  if (result != 1) return 0;
  std::snprintf(buffer, kFolderPathBytes, "%s", g_folder.chosen.c_str());
  return 1;
}
