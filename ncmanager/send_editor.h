// The Send Editor (dialog 202): where the recorded stream goes (the
// device's port decides: File for the output file port, else Machine; the
// user cannot change it) and whether from the selected line.
#pragma once

#include "tesout/win_types.h"

// Runs the dialog owned by owner; on OK saves or sends the stream.
void RunSendEditor(HWND owner);
