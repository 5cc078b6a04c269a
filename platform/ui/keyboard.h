// The keyboard as TranslateMessage sees it: the character a virtual key
// gives on the US layout, with or without Shift held. The GUI backend tells
// the window system whether Shift is held as it posts a key; headless
// nothing is held.
#pragma once

namespace ui {

// The character of virtual key vk (WM_KEYDOWN wParam): letters, digits,
// space, the numeric pad and the punctuation keys, Enter ('\r'), Escape,
// Tab and Backspace; 0 for keys that give none (arrows, function keys,
// Shift, Delete...).
unsigned CharacterOfKey(unsigned vk, bool shift);

// Whether Shift is held now, as the backend last said.
void SetShiftHeld(bool held);
bool ShiftHeld();

}  // namespace ui
