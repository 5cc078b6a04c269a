// The Cut by Colour dialog (template "CUT_BY_COLOR"): before each pass of a
// job cut colour by colour, the next layer among those the design uses
// (drawn as swatches by the host), registration marks and the layer's depth.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"

// The dialog procedure. WM_INITDIALOG's lParam: a record whose first 32-bit
// word is the layer word (the current layer; after Cut the chosen one).
// Ends with 1 after Cut, 0 after Exit.
TES_EXPORT intptr_t TES_API CutColorDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);

// Whether registration marks are cut: the dialog's last choice, 1 until then.
TES_EXPORT int TES_API Cut_Reg_Mark(void);
