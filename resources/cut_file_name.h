// The CUT_FILE_NAME dialog template: path, file name and extension of the
// file that output goes to.
#pragma once

namespace resources {

inline constexpr const char* kCutFileNameTemplate = "CUT_FILE_NAME";
inline constexpr int kCutFilePathId = 325;       // path edit
inline constexpr int kCutFileNameId = 326;       // file name edit (8 characters)
inline constexpr int kCutFileExtensionId = 327;  // extension edit

}  // namespace resources
