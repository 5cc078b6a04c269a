// The LISTENDLG dialog template: the capture dialog, with the device name,
// the bytes received, a status line and Done.
#pragma once

namespace resources {

inline constexpr const char* kListenDialogName = "LISTENDLG";

}  // namespace resources
