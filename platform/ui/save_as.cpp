#include "platform/ui/save_as.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/ui/backend.h"
#include "platform/ui/ui.h"
#include "platform/ui/resources/dialog_template.h"
#include "platform/ui/resources/module_instance.h"

namespace ui {
namespace {

using resources::ControlKind;
using resources::ControlTemplate;

// The combo box's height of 60 includes its drop-down list, which is why it exceeds the space
// above the buttons.
constexpr ControlTemplate kSaveAsControls[] = {
    {IDC_STATIC, ControlKind::Static, "File &name:", 7, 9, 50, 9},
    {kSaveAsFileNameId, ControlKind::Edit, "", 60, 7, 170, 12},
    {IDC_STATIC, ControlKind::Static, "Save as &type:", 7, 27, 50, 9},
    {kSaveAsFilterId, ControlKind::ComboBox, "", 60, 25, 170, 60, resources::kDropDownList},
    {IDOK, ControlKind::DefPushButton, "&Save", 124, 46, 50, 14},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 180, 46, 50, 14},
};
constexpr resources::DialogTemplate kSaveAsDialog{kSaveAsTemplate, "Save As", 0, 0, 237, 67, kSaveAsControls};
const resources::DialogRegistrar kSaveAsRegistrar(kSaveAsDialog);

// The request of the dialog that runs (one at a time).
SaveFileRequest* g_request = nullptr;

// Walks the name and pattern pairs and lists only the names. For "Maps\0*.map\0All\0*.*\0\0" it
// adds Maps and All, and a filter_index of 2 selects row 1.
void FillFilterNames(HWND dialog, const SaveFileRequest& request) {
  if (request.filter == nullptr) return;
  int count = 0;
  for (const char* p = request.filter; *p != '\0';) {
    const char* pattern = p + std::strlen(p) + 1;
    SendDlgItemMessage(dialog, kSaveAsFilterId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p));
    ++count;
    // An empty pattern is the end of the string; stepping past it would read beyond the caller's
    // data.
    if (*pattern == '\0') break;  // a name without a pattern ends the list
    p = pattern + std::strlen(pattern) + 1;
  }
  int shown = request.filter_index >= 1 && request.filter_index <= count ? request.filter_index - 1 : 0;
  if (count > 0) SendDlgItemMessage(dialog, kSaveAsFilterId, CB_SETCURSEL, static_cast<WPARAM>(shown), 0);
}

intptr_t SaveAsProc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM) {
  SaveFileRequest& request = *g_request;
  switch (message) {
    case WM_INITDIALOG:
      if (request.title != nullptr || request.open) SetWindowText(dialog, request.title != nullptr ? request.title : "Open");
      if (request.open) SetDlgItemText(dialog, IDOK, "&Open");
      SetDlgItemText(dialog, kSaveAsFileNameId, request.file);
      FillFilterNames(dialog, request);
      SetFocus(GetDlgItem(dialog, kSaveAsFileNameId));
      SendDlgItemMessage(dialog, kSaveAsFileNameId, EM_SETSEL, 0, -1);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        std::string name = DlgItemText(dialog, kSaveAsFileNameId);
        if (name.empty()) return 1;  // nothing chosen yet: stays open
        struct stat st;
        if (request.open && (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))) {
          MessageBox(dialog, (name + "\nFile not found.\nCheck the file name and try again.").c_str(), "Open",
                     MB_OK | MB_ICONWARNING);
          return 1;
        }
        std::size_t n = std::min(name.size(), static_cast<std::size_t>(request.file_size - 1));
        std::memcpy(request.file, name.data(), n);
        request.file[n] = '\0';
        EndDialog(dialog, 1);
        return 1;
      }
      if (LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

bool GetSaveFileName(SaveFileRequest* request) {
  if (request == nullptr || request->file == nullptr || request->file_size <= 0 || g_request != nullptr) {
    return false;
  }
  std::string chosen;
  int offered = request->open ? CurrentBackend().ChooseOpenFile(*request, &chosen)
                              : CurrentBackend().ChooseSaveFile(*request, &chosen);
  if (offered == 0) return false;
  if (offered == 1 && !chosen.empty()) {
    std::size_t n = std::min(chosen.size(), static_cast<std::size_t>(request->file_size - 1));
    std::memcpy(request->file, chosen.data(), n);
    request->file[n] = '\0';
    return true;
  }
  g_request = request;
  intptr_t result =
      DialogBoxParam(resources::InstanceOf(&kSaveAsDialog), kSaveAsTemplate, request->owner, SaveAsProc, 0);
  g_request = nullptr;
  return result == 1;
}

bool GetOpenFileName(SaveFileRequest* request) {
  if (request == nullptr) return false;
  request->open = true;
  return GetSaveFileName(request);
}

}  // namespace ui
