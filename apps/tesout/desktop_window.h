// tesout gui: the substitute host's main window as a desktop application.
// The host's frame holds a band of commands (apps/tesout/desktop_band.h),
// the canvas with the job's preview (apps/tesout/desktop_canvas.h) and the
// status bar. Every job and preview goes through the one job pipeline
// (pipeline/plot_job.h) on the base the window keeps open.
#pragma once

#include <string>

#include "tesout/device_in_use.h"

struct DesktopOptions {
  std::string base_dir;
  std::string design;          // opened at the start when set
  int device = kDeviceInUse;   // the job's device, or the one in use
  std::string output;          // when set: every cut writes here (as plot --output)
  std::string ui_mode;         // "", "headless" or "gui"
  std::string png;             // when set: the window's picture goes here, then it closes
  int width = 1100, height = 760;  // pixels of the frame's client area
};

// Runs the window until it is closed (headless: until the script has
// nothing left to do). Returns the exit status (0, 1 with *error, 2 for a
// display that is not there).
int RunDesktop(const DesktopOptions& options, std::string* error);
