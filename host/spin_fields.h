// Spin fields: an edit control with a small vertical scroll bar whose
// arrows step the number in the edit. The number lives only in the edit's
// text; these two functions step it, so every dialog (and any device
// driver library) steps its fields the same way. Callers pass +step for
// SB_LINEUP and -step for SB_LINEDOWN and ignore other scroll codes.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"

// Reads control `id`'s text (80 characters; not a number reads as 0), adds
// step, holds the result at or above lower and then at or below upper (so
// upper wins over a lower bound above it), writes it back with 2 decimals
// when lengths show in millimetres (unit scale 25.4) and 3 otherwise, and
// selects the text. `value` is not used. Returns the value x 1000
// truncated toward zero (limited to the 32-bit range).
TES_EXPORT int32_t TES_API ScrollFloat(HWND window, int id, double value, double step, double upper, double lower);

// The same for whole numbers: written back as a plain integer. Returns it.
TES_EXPORT int TES_API ScrollInt(HWND window, int id, int value, int step, int upper, int lower);
