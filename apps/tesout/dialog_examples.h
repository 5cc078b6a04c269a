// The dialogs whose pictures show what their own procedure puts in them:
// the procedure the library runs the template with and the record it gets
// (read from the base's settings as the library's callers read it), so the
// pictures show the example base's devices, tools and values. Templates
// not listed here are shown with example contents of their kinds.
#pragma once

#include "tesout/win_types.h"

struct DialogExample {
  const char* template_name;
  DLGPROC procedure;
  LPARAM (*parameter)();  // null: the procedure gets 0
};

// The example for template_name, or null when it has none.
const DialogExample* FindDialogExample(const char* template_name);
