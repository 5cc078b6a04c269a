// The NC output manager: records the host's job into the recording file
// and opens the command list and the Output Control window beside the
// host's view. At most one manager at a time.
#pragma once

#include <string>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"
#include "tesout/nc.h"
#include "ncmanager/command_store.h"

// Opens the manager on the recording file as it stands, without windows
// (the tesout program; NCManager after recording): the store (its damage
// reported in one message), the cut data, the transform's scales, the job
// tool's command templates. The driver must be loaded. False with *error
// when no manager can be opened. each_kept (may be empty) sees every record
// the store keeps, with its index, in the open's own read of the store;
// the cut data and the job tool's templates are loaded before it, so the
// records translate in it as they do afterwards.
bool OpenManagerOnRecording(std::string* error, const RecordVisit& each_kept = {});
// Shows the open manager's windows in view as NCManager does once the job
// is recorded: the host's interface hidden, the bars remembered, the list
// and Output Control windows made, placed and shown, and the warning for a
// device marked neither generic nor for the manager. False when no manager
// is open, its windows are open already or view is not a window.
bool ShowManagerWindows(HWND view, HWND topBar, HWND paletteBar, HWND bottomBar);
// Closes the manager: windows, store, driver (when unload_driver), the
// host's interface shown again. Nothing when none is open.
void CloseManager(bool unload_driver = true);
