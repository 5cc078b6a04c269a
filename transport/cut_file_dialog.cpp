#include "transport/cut_file_dialog.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "host/host.h"
#include "platform/ui/ui.h"
#include "resources/cut_file_name.h"
#include "platform/ui/resources/module_instance.h"
#include "transport/channel_files.h"
#include "transport/channel_messages.h"
#include "transport/job_output_file.h"

namespace transport {
namespace {

using resources::kCutFileExtensionId;
using resources::kCutFileNameId;
using resources::kCutFilePathId;

// Field lengths of the dialog, in characters.
constexpr int kPathChars = 80;
constexpr int kNameChars = 8;
constexpr int kExtensionChars = 3;

// The caller's buffer of the dialog that runs (one at a time).
struct PathBuffer {
  char* text;
  std::size_t size;
};
// A non-null text also marks a dialog as running, which is how RunCutFileNameDialog turns away a
// nested call.
PathBuffer g_buffer{nullptr, 0};

// The extra character holds the terminator; the string is then cut at the first NUL, so an empty
// setting gives an empty string.
std::string DeviceText(const char* key, int chars) {
  std::string text(static_cast<std::size_t>(chars) + 1, '\0');
  host::GetStringDevice("Port Setup", key, text.data(), chars + 1);
  text.resize(std::strlen(text.c_str()));
  return text;
}

// Cuts the text to chars because the path and extension fields get no typing limit; an extension
// of "plot" is read as "plo".
std::string ItemText(HWND dialog, int id, int chars) {
  std::string text = ui::DlgItemText(dialog, id);
  if (text.size() > static_cast<std::size_t>(chars)) text.resize(static_cast<std::size_t>(chars));
  return text;
}

// The name part of a path without its extension.
std::string BareName(const std::string& path) {
  std::string name = NamePart(path);
  std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

void InitDialog(HWND dialog) {
  host::TranslateDialog(dialog);
  ui::SendDlgItemMessage(dialog, kCutFileNameId, EM_LIMITTEXT, kNameChars, 0);
  ui::SetDlgItemText(dialog, kCutFilePathId, DeviceText("Path", kPathChars).c_str());
  ui::SetDlgItemText(dialog, kCutFileExtensionId, DeviceText("Extension", kPathChars).c_str());
  std::string name = DeviceText("File Name", kNameChars);
  // Uses the caller's path as the proposal, so "jobs/sign.plt" offers "sign"; this needs the
  // buffer to hold a terminated string when the dialog starts.
  if (name.empty()) name = BareName(g_buffer.text);
  ui::SetDlgItemText(dialog, kCutFileNameId, name.c_str());
}

void FocusFileName(HWND dialog) {
  ui::SetFocus(ui::GetDlgItem(dialog, kCutFileNameId));
  ui::SendDlgItemMessage(dialog, kCutFileNameId, EM_SETSEL, 0, -1);
}

// The path the fields give.
std::string ChosenPath(HWND dialog) {
  std::string path = WithSeparator(ItemText(dialog, kCutFilePathId, kPathChars));
  std::string name = ItemText(dialog, kCutFileNameId, kNameChars);
  std::string extension = ItemText(dialog, kCutFileExtensionId, kExtensionChars);
  // The extension field wins over one typed with the name: "sign.old" with "plt" becomes
  // "sign.plt". With an empty field the name stays as typed.
  if (!extension.empty()) {
    std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.resize(dot);
    name += "." + extension;
  }
  return path + name;
}

// OK: the dialog ends only once the chosen file may be written.
void AcceptPath(HWND dialog) {
  std::string path = ChosenPath(dialog);
  // Leaves room for the terminator; the subtraction cannot wrap because RunCutFileNameDialog
  // refuses a size of 0.
  std::size_t n = std::min(path.size(), g_buffer.size - 1);
  std::memcpy(g_buffer.text, path.data(), n);
  g_buffer.text[n] = '\0';
  // The user is asked first, and the creation test runs only if overwriting is not declined.
  // Either refusal keeps the dialog open with the file name selected for retyping.
  if (IsExistingDiskFile(path) &&
      ShowChannelBox(dialog, "(*v*)File exists, overwrite?", nullptr, kBoxOkCancel | kBoxIconQuestion) ==
          kBoxResultCancel) {
    FocusFileName(dialog);
    return;
  }
  if (!CanCreateOutputFile(path)) {
    ShowChannelBox(dialog, "(*v*)Error opening disk file!", nullptr, kBoxOk | kBoxIconExclamation);
    FocusFileName(dialog);
    return;
  }
  ui::EndDialog(dialog, 1);
}

intptr_t CutFileNameProc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      InitDialog(dialog);
      FocusFileName(dialog);
      return 0;  // the focus is set
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        AcceptPath(dialog);
        return 1;
      }
      if (LOWORD(wparam) == IDCANCEL) {
        ui::EndDialog(dialog, 0);
        return 1;
      }
      return 0;
    default:
      return 0;
  }
}

}  // namespace

int RunCutFileNameDialog(HWND owner, char* path, std::size_t size) {
  if (path == nullptr || size == 0 || g_buffer.text != nullptr) return 0;
  // Must be set before the dialog starts, since InitDialog may read the path, and cleared
  // afterwards, or each later call would return 0.
  g_buffer = {path, size};
  intptr_t result = ui::DialogBoxParam(resources::LibraryInstance(), resources::kCutFileNameTemplate, owner,
                                       CutFileNameProc, 0);
  g_buffer = {nullptr, 0};
  return result == 1 ? 1 : 0;
}

}  // namespace transport
