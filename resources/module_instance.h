// Module instance handles: the resources of a module (this library, a driver
// library, a test program) are registered and found under its instance.
// As on Windows, a module's instance is the address its image is loaded at,
// so any code can name its own module without being told.
#pragma once

#include "platform/win_types.h"

namespace resources {

// The instance of the module that contains address (null when the address
// is in no loaded module).
HINSTANCE InstanceOf(const void* address);

// This library's instance: every dialog template, string, bitmap and icon
// of the library is registered under it. Part of the output library (the
// window system's own templates are under InstanceOf of themselves).
HINSTANCE LibraryInstance();

}  // namespace resources
