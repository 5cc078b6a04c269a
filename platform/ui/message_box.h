// Message boxes and the beep. The backend presents the box and the user
// answers it. Every box is logged as one line on stderr and in the log of
// platform/ui/scripted_user.h:
//   box: <caption> | <text> | <buttons> -> <answer>
// buttons by name ("OK Cancel", "Yes No Cancel", "Abort Retry Ignore"),
// answer by name; line breaks in caption and text are written as "\n".
#pragma once

#include <string>

#include "platform/ui/ui_types.h"
#include "platform/ui/win_constants.h"

namespace ui {

// Shows text under caption (null: "Error") with the button set, icon and
// default button of flags (MB_*). Returns the button chosen: IDOK, IDCANCEL,
// IDABORT, IDRETRY, IDIGNORE, IDYES or IDNO. Headless: the next answer the
// scripted user holds (queued by a test, else the next name of the
// environment variable TESOUT_ANSWERS), else the default button.
int MessageBox(HWND owner, const char* text, const char* caption, unsigned flags);

// Sound of kind type (MB_ICON* or MB_BEEP_SIMPLE); headless it is logged.
bool MessageBeep(unsigned type);

// The names of the buttons of flags, e.g. "Yes No Cancel".
std::string ButtonNames(unsigned flags);
// The name of an ID* result ("OK", "Cancel"...), "" for others.
const char* ResultName(int result);

}  // namespace ui
