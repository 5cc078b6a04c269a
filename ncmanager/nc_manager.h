// The NC output manager: records the host's job into the recording file
// and opens the command list and the Output Control window beside the
// host's view. At most one manager at a time.
#pragma once

#include <string>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"

// Records the host's job (the host's cut with `mode`, in recording mode)
// and opens the manager with its windows as children of `view`. 1 when the
// manager is open afterwards; 0 when one was open already, the view is not
// a window, the driver cannot be loaded or no recording can be opened.
TES_EXPORT int TES_API NCManager(HWND view, HWND topBar, HWND paletteBar, HWND bottomBar, int32_t mode);
// Closes the manager when one is open.
TES_EXPORT void TES_API CheckNCManager(void);
// Places the manager's windows again (after the host's frame changed size).
TES_EXPORT void TES_API SizeNCManager(void);
// 1 while a manager is open, else 0.
TES_EXPORT int TES_API IsOutputManagerActive(void);

// Opens the manager on the recording file as it stands, without windows
// (the tesout program; NCManager after recording): the store (its damage
// reported in one message), the cut data, the transform's scales, the job
// tool's command templates. The driver must be loaded. False with *error
// when no manager can be opened.
bool OpenManagerOnRecording(std::string* error);
// Shows the open manager's windows in view as NCManager does once the job
// is recorded: the host's interface hidden, the bars remembered, the list
// and Output Control windows made, placed and shown, and the warning for a
// device marked neither generic nor for the manager. False when no manager
// is open, its windows are open already or view is not a window.
bool ShowManagerWindows(HWND view, HWND topBar, HWND paletteBar, HWND bottomBar);
// Closes the manager: windows, store, driver (when unload_driver), the
// host's interface shown again. Nothing when none is open.
void CloseManager(bool unload_driver = true);
