// Choosing the backend and loading the GUI module.
#include "platform/ui/backend_choice.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ui {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and one set to nothing both read as "", so callers need only test for empty.
  return value != nullptr ? value : "";
}

// One line of the debug log (stderr when TESOUT_DEBUG=1).
void DebugLine(const std::string& text) {
  if (Environment("TESOUT_DEBUG") != "1") return;
  std::fprintf(stderr, "<<< %s >>>\n", text.c_str());
}

using EntryPoint = Backend* (*)(std::string* error);

}  // namespace

bool DisplayAvailable() {
  return !Environment("DISPLAY").empty() || !Environment("WAYLAND_DISPLAY").empty() ||
         Environment("QT_QPA_PLATFORM") == "offscreen";
}

std::string GuiModulePath() {
  std::string path = Environment("TESOUT_UI_MODULE");
  if (!path.empty()) return path;
  Dl_info info{};
  // The address of this very function lets dladdr name the library file that holds it, whose
  // directory is then searched for the module.
  if (dladdr(reinterpret_cast<const void*>(&GuiModulePath), &info) == 0 || info.dli_fname == nullptr) {
    return kGuiModuleName;
  }
  std::string self = info.dli_fname;
  std::size_t slash = self.rfind('/');
  // The slash is kept: "/opt/x/libui.so" gives "/opt/x/" plus the module name. Without a slash the
  // bare name goes to dlopen, which applies its own search path.
  return slash == std::string::npos ? kGuiModuleName : self.substr(0, slash + 1) + kGuiModuleName;
}

namespace {
Backend* g_gui = nullptr;
}  // namespace

bool GuiBackendLoaded() { return g_gui != nullptr; }

Backend* LoadGuiBackend(std::string* error) {
  // A reference, so that the assignment at the end is what GuiBackendLoaded sees. Only success is
  // remembered: after a failure it stays null and the next call tries again.
  Backend*& backend = g_gui;
  if (backend != nullptr) return backend;
  std::string path = GuiModulePath();
  // The module stays loaded for the rest of the process: Qt cannot be unloaded.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* why = dlerror();
    *error = "the GUI module " + path + " cannot be loaded: " + (why != nullptr ? why : "unknown error");
    return nullptr;
  }
  auto entry = reinterpret_cast<EntryPoint>(dlsym(module, kGuiModuleEntry));
  if (entry == nullptr) {
    *error = "the GUI module " + path + " has no entry point " + kGuiModuleEntry;
    return nullptr;
  }
  backend = entry(error);
  return backend;
}

bool ChooseBackend(const std::string& requested, std::string* error) {
  std::string request = requested.empty() ? Environment("TESOUT_UI") : requested;
  SetBackend(nullptr);
  if (request == "headless") return true;
  if (!request.empty() && request != "gui") {
    *error = "the user interface \"" + request + "\" is unknown: headless or gui";
    return false;
  }
  if (!DisplayAvailable()) {
    if (request.empty()) return true;
    *error = "a GUI was asked for, but there is no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
    return false;
  }
  std::string why;
  Backend* gui = LoadGuiBackend(&why);
  if (gui == nullptr && request == "gui") {
    *error = "a GUI was asked for, but it cannot start: " + why;
    return false;
  }
  if (gui == nullptr) {
    DebugLine("the headless user interface is used: " + why);
    return true;
  }
  SetBackend(gui);
  return true;
}

}  // namespace ui
