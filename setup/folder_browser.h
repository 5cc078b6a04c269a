// The folder browser that the Path dialog's Browse button and the Plotter
// Setup dialog's remote spool option share (template "FOLDERDLG", or the
// window system's own browser where its backend has one). It opens
// on the device's [Port Setup] "RemoteSpool" folder ("unknown" counts as
// none; then the working directory) and lists the real folders inside the
// one shown.
#pragma once

#include "tesout/win_types.h"

inline constexpr int kFolderPathBytes = 260;

// Lets the user choose a folder, owned by owner. Returns 1 when the user
// confirmed an existing folder (its path, at most 259 characters, in
// buffer of kFolderPathBytes bytes), 0 when cancelled or on failure.
int BrowseForFolder(HWND owner, char* buffer);
