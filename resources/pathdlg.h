// The PATHDLG dialog template: the output file's folder, name and extension
// of a device that writes to a file.
#pragma once

namespace resources {

inline constexpr const char* kPathTemplate = "PATHDLG";

inline constexpr int kPathFolder = 325;     // at most 259 characters
inline constexpr int kPathFileName = 326;   // at most 259
inline constexpr int kPathExtension = 327;  // at most 3
inline constexpr int kPathBrowse = 3503;

}  // namespace resources
