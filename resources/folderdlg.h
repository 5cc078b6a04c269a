// The FOLDERDLG dialog template: the folder browser. The field holds the
// chosen folder; the list shows ".." and the folders inside it.
#pragma once

namespace resources {

inline constexpr const char* kFolderTemplate = "FOLDERDLG";

inline constexpr int kFolderTitle = 100;
inline constexpr int kFolderPath = 101;  // the chosen folder, typed or picked
inline constexpr int kFolderList = 102;  // select: choose; double-click: open

}  // namespace resources
