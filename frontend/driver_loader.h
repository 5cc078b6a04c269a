// Loading the device's driver: DEV_Load selects the device in use, reads
// its [Setup] keys, loads its driver library from the base directory (or
// takes the generic driver), allocates the generic driver's blocks, reads the
// command templates and binds the slot table (frontend/slot_table.h).
#pragma once

#include <cstdint>

#include "platform/tes_api.h"
#include "platform/win_types.h"

// Rebinds everything for the device in use. Returns the bound library's
// handle (above 32), the built-in marker 1 when the generic driver serves the
// device, or 0 on failure (a message was shown, except for a failed allocation).
TES_EXPORT int32_t TES_API DEV_Load(void);
// Releases every driver library and the generic driver's blocks.
TES_EXPORT void TES_API DEV_Unload(void);
// [Setup] "SendDouble" as read by the last load: non-zero for the double variant.
TES_EXPORT int32_t TES_API IsModeDouble(void);
// Reads device ini [Setup] `key` as up to three comma-separated numbers into
// out[0..2], scaled for "page" and "DeviceLimits" (thousandths of an inch to
// inches), as stored for "Scale" and "Zres" (only out[0]); nothing is written
// for another key. "page" is read by its one strict reader (whole numbers,
// generic/device_settings.h). Returns how many numbers were read.
TES_EXPORT int32_t TES_API GetDriverSpecs(const char* key, double* out);
// Tells whether library `file_name` (a plain file name in the base
// directory, ".so" added when it has no suffix, ".dll" read as ".so") can be
// loaded: the handle the load returned, 0 when it failed. The library is
// released again before returning.
TES_EXPORT int32_t TES_API GetLibraryInstance(const char* file_name);
// Loads the driver, then runs the Move Control dialog "PLOTPARAMETERS" with
// the procedure of slot _MoveCtrlDlg@16: first from the driver library's own
// resources (creation parameter 0), and from caller_instance (parameter 1)
// when the driver has no such template or the generic driver serves the
// device. The dialog's result; 0 when the load failed.
TES_EXPORT intptr_t TES_API DEV_MoveCtrlDlg(HWND owner, HINSTANCE caller_instance);
