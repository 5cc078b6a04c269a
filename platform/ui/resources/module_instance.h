// Module instance handles: the resources of a module (this library, a driver
// library, a test program) are registered and found under its instance.
// As on Windows, a module's instance is the address its image is loaded at,
// so any code can name its own module without being told.
#pragma once

#include <string>

#include "tesout/win_types.h"

namespace resources {

// The instance of the module that contains address (null when the address
// is in no loaded module).
HINSTANCE InstanceOf(const void* address);

// This library's instance: every dialog template, string, bitmap and icon
// of the library is registered under it. Part of the output library (the
// window system's own templates are under InstanceOf of themselves).
HINSTANCE LibraryInstance();

// How a resource's name is found and shown: a numbered resource
// (MAKEINTRESOURCE(n)) as "#n", a named one in upper case, so that names
// are found regardless of case and "#342" finds resource 342.
std::string ResourceKey(const char* name);

}  // namespace resources
