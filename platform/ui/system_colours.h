// The system's colours (buttons, windows, selections) that pictures and
// owner-drawn controls take their look from.
#pragma once

#include <cstdint>

namespace ui {

// The colour of system element index (COLOR_BTNFACE, COLOR_3DDKSHADOW...),
// 0x00BBGGRR: the GUI backend's palette, else the classic scheme's values
// (button face 192,192,192, shadow 128,128,128, dark shadow 0,0,0,
// highlight 255,255,255). 0 for an index the system does not know.
uint32_t GetSysColor(int index);

// The classic scheme's colour of index (what the headless backend answers).
uint32_t ClassicSysColor(int index);

}  // namespace ui
