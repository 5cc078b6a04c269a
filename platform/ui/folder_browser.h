// The system's own folder browser, where the backend has one (the GUI
// backend: Qt's directory dialog). Headless there is none, and the caller
// runs its own dialog (the library's FOLDERDLG template), which the
// scripted user answers.
#pragma once

#include <string>

#include "tesout/win_types.h"

namespace ui {

struct FolderRequest {
  HWND owner = nullptr;
  const char* title = nullptr;  // as shown; null: none
  const char* start = nullptr;  // the folder shown first; null or empty: the working directory
};

// Offers the backend's folder browser: 1 chosen (*path holds the folder,
// absolute), 0 cancelled, -1 none offered (nothing was shown). May block
// while the user chooses.
int ChooseSystemFolder(const FolderRequest& request, std::string* path);

}  // namespace ui
