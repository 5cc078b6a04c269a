#include "apps/tesout/dialogs_command.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "apps/tesout/dialog_examples.h"
#include "host/substitute/substitute_host.h"
#include "platform/ui/backend.h"
#include "platform/ui/backend_choice.h"
#include "platform/ui/example_dialog.h"
#include "platform/ui/window.h"
#include "platform/ui/resources/dialog_template.h"

namespace {

// A template's name as a file name: "#1850" and odd characters become '_'.
std::string FileNameOf(const char* name) {
  std::string file = name;
  for (char& c : file) {
    // The cast is needed because isalnum is undefined for negative values, which a plain char may
    // hold.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') c = '_';
  }
  return file;
}

void TranslateByHost(HWND dialog) {
  // The table is fetched at each call, and an entry left null means the dialog stays untranslated.
  TesHostServices table = substitute::InstalledTable();
  if (table.TranslateDialog != nullptr) table.TranslateDialog(dialog);
}

// The dialog as its procedure fills it when the host is open and the
// template has an example, else with example contents.
HWND OpenForPicture(const resources::RegisteredTemplate& t, bool host) {
  const DialogExample* example = host ? FindDialogExample(t.dialog->name) : nullptr;
  if (example == nullptr) return ui::OpenExampleDialog(t.instance, *t.dialog, host ? TranslateByHost : nullptr);
  // The record is made here, just before opening, because some of these functions load it from the
  // settings of the open host.
  LPARAM parameter = example->parameter != nullptr ? example->parameter() : 0;
  return ui::OpenDialogWithProcedure(t.instance, *t.dialog, example->procedure, parameter);
}

}  // namespace

int RenderDialogPictures(const std::string& base_dir, const std::string& png_dir, std::string* error) {
  if (mkdir(png_dir.c_str(), 0777) != 0 && errno != EEXIST) {
    *error = png_dir + ": " + std::strerror(errno);
    return 1;
  }
  // Must be set before the backend loads, since Qt reads it when its application starts; the 1
  // replaces a value from the user's environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ui::Backend* gui = ui::LoadGuiBackend(error);
  if (gui == nullptr) return 1;
  ui::SetBackend(gui);
  bool host = TesHostOpen(base_dir.c_str()) != 0;
  int status = 0;
  for (const resources::RegisteredTemplate& t : resources::AllDialogTemplates()) {
    HWND dialog = OpenForPicture(t, host);
    std::string path = png_dir + "/" + FileNameOf(t.dialog->name) + ".png";
    if (dialog == nullptr || !gui->SavePicture(dialog, path)) {
      *error = path + ": the picture could not be written";
      // One failed picture does not stop the rest; the status stays 1 and the error names the last
      // failure.
      status = 1;
    } else {
      std::printf("%s\n", path.c_str());
    }
    ui::DestroyWindow(dialog);
  }
  if (host) TesHostClose();
  ui::SetBackend(nullptr);
  return status;
}
