// The programs' own entries: what the tesout program asks of a device's
// settings (its checks and its resolution). Every export is declared once,
// here; the library's own headers include this one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"

// ---- The device ini checker

// The checker for programs: calls line(message, context) for every message
// of CheckDeviceIniText in order and stores the number of keys read and of
// warnings. Returns the number of errors, -1 for a null path or text.
TES_EXPORT int TES_API TesCheckDeviceIni(const char* path, const char* text, int64_t length,
                                         void (*line)(const char* message, void* context), void* context, int* keys,
                                         int* warnings);

// ---- The checks when a device's driver loads

// The number of faulty command templates of the device as last loaded (0
// before any load).
TES_EXPORT int TES_API TesDeviceTemplateFaults(void);

// ---- The device's resolution

// The resolution of the device's [Setup] "page" (plotter units per inch),
// for programs that drive the library; 0 when it cannot be read.
TES_EXPORT int TES_API TesDeviceResolution(void);
