// The Path dialog (template "PATHDLG"): [Port Setup] "Path", "File Name"
// and "Extension" of a device that writes its output to a file.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"

// The dialog procedure. Ends with 1 on OK (the three fields stored), 0 on
// Cancel (nothing stored by the dialog; a folder chosen with Browse is
// stored at once).
TES_EXPORT intptr_t TES_API PathDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);
