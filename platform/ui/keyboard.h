// The keyboard as TranslateMessage sees it: the character a virtual key
// gives on the US layout, with or without Shift held. The GUI backend marks
// each key it posts with whether Shift was held with it (keys may wait in
// the queue while Shift changes); headless nothing is held.
#pragma once

#include <cstdint>

namespace ui {

// In the lParam of a posted WM_KEYDOWN: Shift was held with the key.
constexpr intptr_t kKeyShiftHeld = intptr_t{1} << 25;

// The character of virtual key vk (WM_KEYDOWN wParam): letters, digits,
// space, the numeric pad and the punctuation keys, Enter ('\r'), Escape,
// Tab and Backspace; 0 for keys that give none (arrows, function keys,
// Shift, Delete...).
unsigned CharacterOfKey(unsigned vk, bool shift);

// Whether Shift is held for keys not marked with kKeyShiftHeld.
void SetShiftHeld(bool held);
bool ShiftHeld();

}  // namespace ui
