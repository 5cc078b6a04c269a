// Which backend shows the window system: the choice a program makes once at
// its start, and the loading of the GUI backend's module.
//
// The rules: a request "headless" (the --ui option, else the environment's
// TESOUT_UI) keeps the headless backend; "gui" needs a display (DISPLAY or
// WAYLAND_DISPLAY, or Qt's offscreen platform named by QT_QPA_PLATFORM) and
// is an error without one, or when the GUI cannot start on it (its module is
// missing, the display does not answer); no request takes the GUI when a
// display is there, and when it cannot start the headless backend stays and
// one debug line (TESOUT_DEBUG=1) says why.
#pragma once

#include <string>

#include "platform/ui/backend.h"

namespace ui {

// The module's file name; it lies beside the window system's library
// unless TESOUT_UI_MODULE names another path.
inline constexpr const char* kGuiModuleName = "libtesout_ui_qt.so";
// The module's entry point: extern "C" ui::Backend* TesUiGuiBackend(std::string* error)
// returns its one backend, or null with *error set when it cannot start.
inline constexpr const char* kGuiModuleEntry = "TesUiGuiBackend";

// Chooses and installs the backend by the rules above. requested: "",
// "headless" or "gui" ("" reads TESOUT_UI). False with *error set for a
// request that cannot be met (gui without a display or a GUI that cannot
// start there, an unknown name); the
// headless backend is in use then.
bool ChooseBackend(const std::string& requested, std::string* error);

// True when a display is there for a GUI (see the rules above).
bool DisplayAvailable();

// Loads the GUI module (once; later calls return the same backend) and
// returns its backend, or null with *error set. Does not install it.
Backend* LoadGuiBackend(std::string* error);

// True once LoadGuiBackend has succeeded in this process (Qt then runs on
// the platform it started with for the rest of the process).
bool GuiBackendLoaded();

// The module's path as looked up.
std::string GuiModulePath();

}  // namespace ui
