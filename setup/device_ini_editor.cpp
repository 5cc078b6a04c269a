#include "setup/device_ini_editor.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "host/host.h"
#include "platform/files/file_io.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/resources/module_instance.h"
#include "platform/ui/win_constants.h"
#include "platform/ui/window.h"
#include "resources/ini_editor.h"

extern char** environ;

namespace {

// The editor window's state while it runs (one at a time).
struct EditorWindow {
  std::string path;
  std::string text;  // the file's, then the user's
  std::string error;
};
EditorWindow* g_editor = nullptr;

// RunUsersEditor's value when the editor's program is not there.
constexpr int kNoSuchEditor = -2;

int RunUsersEditor(const std::string& path) {
  std::vector<std::string> words = EditorCommand(std::getenv("VISUAL"), std::getenv("EDITOR"), path);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error == ENOENT) return kNoSuchEditor;
  if (error != 0) {
    std::fprintf(stderr, "tesout: cannot start the editor %s: %s\n", argv[0], std::strerror(error));
    return -1;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool ReadText(const std::string& path, std::string* text, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  if (!in && !in.eof()) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  *text = s.str();
  return true;
}

bool WriteText(const std::string& path, const std::string& text, std::string* error) {
  files::Replacement file;
  if (!file.Create(path, "ini-", files::LinkRule::kReplaceTarget, error)) return false;
  if (!files::WriteAll(file.fd(), text.data(), text.size())) {
    *error = path + ": " + std::strerror(errno);
    return false;
  }
  return file.Commit(error);
}

intptr_t EditorProcedure(HWND dialog, uint32_t message, WPARAM wparam, LPARAM) {
  if (g_editor == nullptr) return 0;
  if (message == WM_INITDIALOG) {
    host::TranslateDialog(dialog);
    ui::SendDlgItemMessage(dialog, resources::kIniEditorTextId, EM_LIMITTEXT, 0, 0);
    ui::SetDlgItemText(dialog, resources::kIniEditorTextId, g_editor->text.c_str());
    ui::SetWindowText(dialog, (ui::WindowText(dialog) + ": " + g_editor->path).c_str());
    return 1;
  }
  if (message != WM_COMMAND) return 0;
  if (LOWORD(wparam) == IDOK) {
    std::string text = ui::DlgItemText(dialog, resources::kIniEditorTextId);
    if (!WriteText(g_editor->path, text, &g_editor->error)) {
      host::TMessageBox(dialog, g_editor->error.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
      return 1;  // the text stays for another try, or Cancel
    }
    g_editor->error.clear();
    ui::EndDialog(dialog, 1);
  } else if (LOWORD(wparam) == IDCANCEL) {
    ui::EndDialog(dialog, 0);
  }
  return 1;
}

}  // namespace

std::vector<std::string> EditorCommand(const char* visual, const char* editor, const std::string& path) {
  const char* chosen = visual && *visual ? visual : editor && *editor ? editor : "xdg-open";
  std::vector<std::string> argv;
  std::istringstream words(chosen);
  for (std::string word; words >> word;) argv.push_back(word);
  if (argv.empty()) argv.push_back("xdg-open");
  argv.push_back(path);
  return argv;
}

int EditFileInWindow(HWND owner, const std::string& path, std::string* error) {
  EditorWindow editor;
  editor.path = path;
  if (!ReadText(path, &editor.text, error)) return -1;
  g_editor = &editor;
  intptr_t result = ui::DialogBoxParam(resources::LibraryInstance(), resources::kIniEditorTemplate, owner,
                                       EditorProcedure, 0);
  g_editor = nullptr;
  if (result == 1) return 1;
  if (!editor.error.empty()) {
    *error = editor.error;
    return -1;
  }
  return result < 0 ? -1 : 0;
}

int EditDeviceIni(HWND owner, const std::string& path) {
  // The user's editor only on a terminal (a terminal editor started
  // without one would hang the program); without it, or when the program
  // named is not there, the library's own editor window.
  if (isatty(STDIN_FILENO) != 0 && isatty(STDOUT_FILENO) != 0) {
    int result = RunUsersEditor(path);
    if (result != kNoSuchEditor) return result;
  }
  std::string error;
  int result = EditFileInWindow(owner, path, &error);
  if (result < 0 && !error.empty()) host::TMessageBox(owner, error.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
  return result;
}
