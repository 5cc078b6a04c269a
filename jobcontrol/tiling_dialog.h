// The Tiling dialog (template "TILING"): the device's tile settings
// ([setup] "tile") edited: cut edges, stack, pause, overlaps and spacings.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"

// The dialog procedure; the host runs it modally from this library's
// resources. Ends with 1 on OK (the line stored) and on Cancel (nothing
// stored).
TES_EXPORT intptr_t TES_API TilingDlg(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);
