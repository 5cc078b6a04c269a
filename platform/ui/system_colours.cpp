// System colours: the backend's, or the classic scheme's.
#include "platform/ui/system_colours.h"

#include "platform/ui/backend.h"
#include "platform/ui/drawing.h"
#include "platform/ui/win_constants.h"

namespace ui {

// RGB keeps red in the lowest byte, so the highlight colour RGB(0, 0, 128) is 0x00800000. An
// unlisted index gives 0, the same value as black, so callers cannot tell the two apart.
uint32_t ClassicSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT: return RGB(0, 0, 128);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(192, 192, 192);
    case COLOR_BTNSHADOW: return RGB(128, 128, 128);
    case COLOR_GRAYTEXT: return RGB(128, 128, 128);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(0, 0, 0);
    case COLOR_3DLIGHT: return RGB(223, 223, 223);
    default: return 0;
  }
}

uint32_t GetSysColor(int index) {
  uint32_t colour = 0;
  // The backend is asked on each call and nothing is cached; the table answers only when it
  // reports no colour.
  if (CurrentBackend().SystemColour(index, &colour)) return colour;
  return ClassicSysColor(index);
}

}  // namespace ui
