// The substitute host: implements the host services on a base directory, so
// that the library runs without its original host application.
#pragma once

#include "platform/tes_api.h"

// Installs the substitute host on base_dir (application ini
// <base_dir>/tesmira5.ini). Returns 1 on success, 0 when the directory is unusable.
TES_EXPORT int TesHostOpen(const char* base_dir);
// Uninstalls the substitute host and forgets its state.
TES_EXPORT void TesHostClose(void);
