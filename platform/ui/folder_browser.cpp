/*
 * Asks the backend for a folder, treating an empty choice as cancelled and writing *path only on
 * success.
 */
#include "platform/ui/folder_browser.h"

#include "platform/ui/backend.h"

namespace ui {

int ChooseSystemFolder(const FolderRequest& request, std::string* path) {
  if (path == nullptr) return -1;
  std::string chosen;
  int offered = CurrentBackend().ChooseFolder(request, &chosen);
  if (offered == 1 && chosen.empty()) return 0;
  if (offered == 1) *path = chosen;
  return offered;
}

}  // namespace ui
