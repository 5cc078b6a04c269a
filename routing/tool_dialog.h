// The TOOLS dialog: the user's list of router bits. The list shows the
// library; picking a tool shows its type, picture and dimensions, which the
// user edits as the working tool; Add inserts the working tool after the
// selected one, Change replaces the selected one, Delete removes it. The
// edits are held by the dialog: OK writes the library, its count and the
// current tool at once; Cancel leaves the stored library as it was.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"
#include "tesout/dialogs.h"

// Runs the TOOLS dialog modally over parent. Returns 1 (OK), 0 (Cancel) or
// -1 when it could not be shown.
intptr_t RunToolDialog(HWND parent);
