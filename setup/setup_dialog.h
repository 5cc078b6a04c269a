// The Plotter Setup dialog (template "SETUPDLG"): the device in use among
// the installed devices, its port location and spooling, the machine limits
// within the page limits, end point and origin, the send options, the
// page-size and identity queries, the notes, the Move Control and Path
// dialogs and editing the device ini by hand.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"

// The dialog procedure. WM_INITDIALOG's lParam: the address of a 32-bit
// device number to fill on OK, or null. Ends with 1 on OK (settings
// stored), 0 on Cancel (nothing stored) and after Edit.
TES_EXPORT intptr_t TES_API SetupDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);
