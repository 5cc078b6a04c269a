// The ABORTDLG dialog template: where a job's output goes, the bytes sent,
// a status line, Cancel, and for the "wizzard" driver Pause and Down; hidden
// buttons 1001-1007 carry the line functions on the mnemonics 1-7.
#pragma once

namespace resources {

inline constexpr const char* kAbortDialogName = "ABORTDLG";

}  // namespace resources
