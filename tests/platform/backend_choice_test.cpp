// Choosing the backend: the request, the display, and the module's state.
// None of these cases starts Qt: where a GUI would be chosen the module is
// one that cannot serve (missing, or without the entry point).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/ui/backend.h"
#include "platform/ui/backend_choice.h"

namespace {

class Environment {
 public:
  void Set(const char* name, const char* value) {
    saved_.emplace_back(name, std::getenv(name) != nullptr ? std::string(std::getenv(name)) : std::string("\x01"));
    if (value != nullptr) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~Environment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second == "\x01") unsetenv(it->first.c_str());
      else setenv(it->first.c_str(), it->second.c_str(), 1);
    }
  }

 private:
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST(BackendChoice, RequestsDisplaysAndModules) {
  if (ui::GuiBackendLoaded()) GTEST_SKIP() << "a GUI backend runs in this process already";
  const std::string missing = "/nonexistent/libtesout_ui_qt.so";
  const std::string no_entry = ui::GuiModulePath().substr(0, ui::GuiModulePath().rfind('/') + 1) + "libtesout_ui.so";
  struct Case {
    const char* requested;
    const char* tesout_ui;
    const char* display;
    const char* wayland;
    std::string module;
    bool ok;
    const char* error_part;  // in the error when !ok
  } cases[] = {
      {"", nullptr, nullptr, nullptr, missing, true, ""},                 // no display: headless
      {"", nullptr, ":97", nullptr, missing, true, ""},                   // display, module missing: headless
      {"", nullptr, nullptr, "wayland-9", no_entry, true, ""},            // module without the entry point
      {"headless", "gui", ":97", nullptr, missing, true, ""},            // the request beats TESOUT_UI
      {"", "headless", ":97", nullptr, missing, true, ""},
      {"gui", nullptr, nullptr, nullptr, missing, false, "no display"},
      {"", "gui", nullptr, nullptr, missing, false, "neither DISPLAY nor WAYLAND_DISPLAY"},
      {"", "windows", ":97", nullptr, missing, false, "\"windows\" is unknown"},
      // Asked for, but it cannot start there: an error, never boxes answered unseen.
      {"gui", nullptr, ":97", nullptr, missing, false, "cannot start: "},
      {"", "gui", nullptr, "wayland-9", no_entry, false, "has no entry point"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.requested) + " TESOUT_UI=" + (c.tesout_ui ? c.tesout_ui : "-") + " DISPLAY=" +
                 (c.display ? c.display : "-") + " " + c.module);
    Environment env;
    env.Set("TESOUT_UI", c.tesout_ui);
    env.Set("DISPLAY", c.display);
    env.Set("WAYLAND_DISPLAY", c.wayland);
    env.Set("QT_QPA_PLATFORM", nullptr);
    env.Set("TESOUT_UI_MODULE", c.module.c_str());
    std::string error;
    EXPECT_EQ(ui::ChooseBackend(c.requested, &error), c.ok);
    EXPECT_STREQ(ui::CurrentBackend().Name(), "headless");
    if (!c.ok) {
      EXPECT_NE(error.find(c.error_part), std::string::npos) << error;
    }
  }
  ui::SetBackend(nullptr);
}

}  // namespace
