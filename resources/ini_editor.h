// The INIEDIT dialog template: a device ini's text in a multi-line edit,
// with Save and Cancel (the editor window Setup's Edit opens when no
// terminal is there for the user's own editor).
#pragma once

namespace resources {

inline constexpr const char* kIniEditorTemplate = "INIEDIT";
inline constexpr int kIniEditorTextId = 1201;  // the file's text

}  // namespace resources
