// TESOUT_SCRIPT: the user's answers to the dialogs of a headless run, one
// action a line, each acting on the dialog open at the time:
//
//   type ID TEXT    replace the text of field ID by TEXT (the rest of the line)
//   click ID        click button ID
//   select ID N     choose item N (from 0) of list or combo box ID
//   check ID 0|1    set check box ID to unchecked or checked (a click when it differs)
//   close           the close box of the dialog or window (WM_CLOSE)
//
// Blank lines and lines starting with '#' are skipped. When the script has
// nothing left for an open dialog, the dialog is cancelled.
#pragma once

#include <string>

// Queues the actions of the script file path. Returns false with *error
// ("FILE:LINE: ...") when the file cannot be read or a line is not an action.
bool QueueDialogScript(const std::string& path, std::string* error);

// Parses one line into the queue; false with *error when it is no action.
bool QueueScriptLine(const std::string& line, std::string* error);
