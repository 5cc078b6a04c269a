// The NC output manager's state: the one manager (while open) and the
// library-wide values around it. Host thread only, unguarded.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "ncmanager/command_store.h"
#include "ncmanager/label_index.h"
#include "tesout/win_types.h"
#include "setup/cut_data.h"

// Control ids of the manager's windows.
inline constexpr int kNcListId = 1047;       // the command list of dialog 1850
inline constexpr int kNcToolbarId = 101;     // the toolbar of dialog 186

struct NcManager {
  std::string path;             // the recording file's path
  CommandStore store;           // the recording file, open
  LabelIndex labels;            // numbered lines before each record, for the list's line numbers
  double deepest_z = 0;         // largest |EndZ| of the store when it opened
  bool stop = false;            // playback's stop flag
  std::size_t last_index = 0;   // the last line playback draws
  bool idle = true;             // false while a command is edited
  double scale_x = 0, scale_y = 0, scale_z = 0;  // the output transform's, when the manager opened
  CutData cut{};                // the job's cut data
  HWND top_bar = nullptr;       // the host's bars given to NCManager
  HWND palette_bar = nullptr;
  HWND bottom_bar = nullptr;
  bool ui_hidden = false;       // the host's interface was hidden for the manager
};

struct NcLibraryState {
  std::unique_ptr<NcManager> manager;  // null when closed
  bool active = false;                 // read by IsOutputManagerActive
  bool open_failed = false;            // opening the recording file failed
  HWND view = nullptr;                 // the host view the manager is attached to
  HWND list_window = nullptr;          // dialog 1850
  HWND control_window = nullptr;       // dialog 186
  bool editing = false;                // a command is being edited (drawn purple)
  double deepest_depth = 0;            // largest |EndZ| seen while the list was filled
};

NcLibraryState& NcState();
// The open manager, or null.
NcManager* OpenManager();
// The command list of the NC list window (null when it has none).
HWND CommandListBox();
