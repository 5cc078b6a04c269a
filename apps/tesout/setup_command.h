// `tesout setup`: the Plotter Setup dialog (with its Move Control and Path
// dialogs) on a base directory's devices; what OK stores is kept.
#pragma once

#include <string>

// Runs the dialog with device (or, when negative, the device in use)
// selected. Returns 0 after OK, 1 after Cancel or a failure (*error), so a
// script can tell whether anything was stored.
int RunSetupCommand(const std::string& base_dir, int device, std::string* error);
