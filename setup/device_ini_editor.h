// Editing a device ini by hand. On a terminal: the user's editor
// ($VISUAL, else $EDITOR, else "vi") started on the file with an argument
// vector, never through a shell; the editor setting may carry its own
// arguments ("emacs -nw"), split at blanks; no other text in it has a
// meaning. Without a terminal (a desktop session, a window's button): an
// editor window of the library's own (template INIEDIT: the text in a
// multi-line edit, Save and Cancel), never a terminal editor that has no
// terminal to run on.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/ui_types.h"

// The argument vector that edits path: the editor's words, then path.
std::vector<std::string> EditorCommand(const char* visual, const char* editor, const std::string& path);

// Edits path: on a terminal (standard input and output) in the user's editor (waits for it; returns its
// exit status, -1 when it could not be started, the reason on stderr), else
// in the editor window owned by owner (1 saved, 0 cancelled, -1 when the
// file cannot be read or written, the reason in a box).
int EditDeviceIni(HWND owner, const std::string& path);

// The editor window on path's text, modal on owner. Save writes the text
// back (a temporary file, then a rename); Cancel leaves the file alone.
// 1 saved, 0 cancelled, -1 with *error ("<path>: <reason>").
int EditFileInWindow(HWND owner, const std::string& path, std::string* error);
