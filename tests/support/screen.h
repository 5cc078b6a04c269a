// Real screens for the tests of windows (the GUI backend, the NC manager,
// the desktop program): Qt's offscreen platform in this
// process, or an X server (Xvfb) started by the test with xdotool sending
// real input to it.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/backend.h"

namespace screen {

// Under LeakSanitizer, checks for leaks now and not again at the end: what
// Qt and the libraries under it keep until the process ends is not ours to
// free, and their threads upset the check at exit.
void BeforeQtStarts();

// The GUI backend on Qt's offscreen platform, or null (with *why) when the
// module is not built or Qt already runs on another platform here.
ui::Backend* OffscreenGui(std::string* why);

// True when program is found on PATH.
bool HaveProgram(const char* program);

// Why a test on a real screen cannot run in this process ("" when it can):
// Qt already runs here (on one platform per process), or Xvfb or xdotool
// is missing.
std::string ScreenMissing();

// An Xvfb server on a free display, stopped by the destructor. display()
// is empty when it could not start.
class Xvfb {
 public:
  Xvfb();
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  const std::string& display() const { return display_; }
  // Stops the server now (a program on it then ends, as its display is gone).
  void Stop();

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// The GUI backend on server's display (DISPLAY set to it, no Wayland, Qt's
// platform chosen by the display), or null with *why.
ui::Backend* GuiOn(const Xvfb& server, std::string* why);

// A real screen of the test's own: an Xvfb server and the GUI backend on
// it. skipped says why the test cannot run here (see ScreenMissing, or the
// module would not start); failed says why the server did not start.
struct Session {
  std::unique_ptr<Xvfb> server;
  ui::Backend* gui = nullptr;
  std::string skipped;
  std::string failed;
};
Session StartSession();

// Runs xdotool with arguments on display; its standard output (trimmed),
// "ok" when it printed nothing, or "" when it failed or took a minute.
std::string Xdotool(const std::string& display, const std::vector<std::string>& arguments);

}  // namespace screen
