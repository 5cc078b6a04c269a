// The Save As dialog of the window system: the user picks or types the path
// of a file to write. Like every dialog here it is a template (SAVEAS) run
// modally, so the scripted user answers it headless: type a path into the
// file name edit and click OK, or Cancel.
#pragma once

#include "tesout/win_types.h"

namespace ui {

inline constexpr const char* kSaveAsTemplate = "SAVEAS";
inline constexpr int kSaveAsFileNameId = 1152;  // file name edit
inline constexpr int kSaveAsFilterId = 1136;    // "Save as type" list of the filter names

// What the caller asks for (the subset of the system's request the library uses).
struct SaveFileRequest {
  HWND owner = nullptr;
  // Filter pairs "name\0pattern\0" ... ended by an empty name; null: none.
  const char* filter = nullptr;
  int filter_index = 0;   // 1-based pair shown first; 0 (or out of range): the first
  char* file = nullptr;   // in: proposed path (may be empty); out: the chosen path
  int file_size = 0;      // capacity of file, terminator included
  const char* title = nullptr;  // caption as shown; null: "Save As"
  unsigned flags = 0;     // none are used
  bool open = false;      // an Open dialog: the file must exist (GetOpenFileName sets it)
};

// A GUI backend shows the system's own Save As dialog instead (same
// results). Otherwise runs the dialog modally. OK with a non-empty name ends it: the name is
// copied into file (cut to file_size-1 characters) and the result is true.
// OK with an empty name keeps it open. Cancel (or nothing scripted left)
// gives false and leaves file as it was.
bool GetSaveFileName(SaveFileRequest* request);

// The Open dialog on the same request: the same template titled "Open"
// (unless title says otherwise); OK takes only the name of an existing
// regular file. A GUI backend shows the system's own Open dialog.
bool GetOpenFileName(SaveFileRequest* request);

}  // namespace ui
