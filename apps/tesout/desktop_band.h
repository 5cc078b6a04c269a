// The desktop window's band of controls across the host frame's top (the
// template "DESKTOP", a child dialog of the program's module): the commands
// as push buttons, the recent designs and the devices as lists, the
// progress of a cut and what the device is.
#pragma once

#include "platform/ui/ui_types.h"

namespace desktop {

inline constexpr const char* kBandTemplate = "DESKTOP";

// Control ids (what the scripted user clicks and selects).
enum BandId : int {
  kOpenId = 1001,         // Open...: the Open dialog on the design formats
  kRecentId = 1002,       // recent designs (select N opens item N)
  kDeviceId = 1003,       // the installed devices (select N changes the job's device)
  kSetupId = 1004,        // the Plotter Setup dialog
  kPlotOptionsId = 1005,  // the Plot dialog on the window's cut data
  kCutId = 1006,
  kStopId = 1007,         // the job's abort
  kJogId = 1008,
  kNcManagerId = 1009,    // records the job and opens the NC output manager beside the view
  kToolsId = 1010,        // the tool library
  kTravelId = 1011,       // check: show the pen-up travel
  kFitId = 1012,
  kZoomInId = 1013,
  kZoomOutId = 1014,
  kDialogsId = 1015,      // every other dialog of the library (select N opens item N)
  kProgressId = 1020,     // progress bar, 0..100
  kProgressTextId = 1021, // "42 %  12345 bytes  0:12 left"
  kDeviceInfoId = 1022,   // "COM1 (/dev/ttyS0)  page 61.0 x 1524.0 cm"
};

// The band's height in pixels for the backend in use.
int BandHeight(HWND frame);

// The template's module instance.
HINSTANCE BandInstance();

}  // namespace desktop
