// Playback of the recorded commands in the host's view: from the selected
// line to the manager's last index, one command every `delay` ms.
#pragma once

#include <cstdint>

// Draws from the selected line (line 0 when none) up to the last index,
// selecting each line as its command is drawn and scrolling the list along.
// Ends on the stop flag, at the last index or at the end of the store. While
// it runs only input for the Output Control window (and mouse input) is
// handled, so Stop can be pressed. Returns the number of commands drawn.
long Playback(uint32_t delay_ms);
