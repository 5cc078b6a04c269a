// Editing a device ini by hand: the user's editor ($VISUAL, else $EDITOR,
// else "vi") started on the file with an argument vector, never through a
// shell. The editor setting may carry its own arguments ("emacs -nw"),
// split at blanks; no other text in it has a meaning.
#pragma once

#include <string>
#include <vector>

// The argument vector that edits path: the editor's words, then path.
std::vector<std::string> EditorCommand(const char* visual, const char* editor, const std::string& path);

// Runs the editor of the environment on path and waits for it. Returns its
// exit status, or -1 when it could not be started (the reason on stderr).
int EditDeviceIni(const std::string& path);
