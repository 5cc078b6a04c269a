/*
 * Computes which way the picker's orientation turns at a press, which buttons light up and which
 * pictures they show. Buttons come in by index and are mapped to keypad positions first, and the
 * geometry then works on columns and rows.
 */
#include "setup/material_picker.h"

namespace {

// Buttons 1191..1199 run down the columns: 7 4 1, 8 5 2, 9 6 3.
constexpr int kPositions[9] = {7, 4, 1, 8, 5, 2, 9, 6, 3};
// Both picture tables are indexed by button, not by keypad position.
constexpr int kPlain[9] = {348, 345, 342, 349, 346, 343, 350, 347, 344};
constexpr int kHighlighted[9] = {357, 354, 358, 353, 351, 355, 356, 352, 359};

// Position 8 gives column 7 % 3 = 1 and row 7 / 3 = 2, the top middle.
int Column(int position) { return (position - 1) % 3; }  // 0 left
int Row(int position) { return (position - 1) / 3; }     // 0 bottom

}  // namespace

// 0 means no such button; the callers below then keep the orientation or answer false.
int PickerPosition(int button_index) { return button_index >= 0 && button_index < 9 ? kPositions[button_index] : 0; }

// At the top left (7) just right and down stay in the grid, so presses go 0, 3, 0. An orientation
// from 0 to 3 that would leave the grid is replaced by one that stays inside.
int PickerNextOrientation(int button_index, int o) {
  switch (PickerPosition(button_index)) {
    case 7: return o == 0 ? 3 : 0;
    case 4: return o == 0 ? 1 : (o == 1 || o == 2) ? 3 : 0;
    case 1: return o == 0 ? 1 : 0;
    case 8: return o == 0 ? 2 : o == 2 ? 3 : 0;
    case 5: return (o + 1) % 4;
    case 2: return o == 0 ? 1 : o == 1 ? 2 : 0;
    case 9: return o == 2 ? 3 : 2;
    case 6: return o == 1 ? 2 : o == 2 ? 3 : 1;
    case 3: return o == 1 ? 2 : 1;
    default: return o;
  }
}

bool PickerOnLine(int button_index, int position, int orientation) {
  int p = PickerPosition(button_index);
  if (p == 0 || position < 1 || position > 9) return false;
  // The distance from the position to the button. From 7 pointing right, button 9 has dr 0 and dc
  // 2 and is on the line.
  int dc = Column(p) - Column(position), dr = Row(p) - Row(position);
  switch (orientation) {
    case 0: return dr == 0 && dc >= 0;
    case 1: return dc == 0 && dr >= 0;
    case 2: return dr == 0 && dc <= 0;
    case 3: return dc == 0 && dr <= 0;
    default: return false;
  }
}

int PickerPlainBitmap(int button_index) { return button_index >= 0 && button_index < 9 ? kPlain[button_index] : 0; }
int PickerHighlightedBitmap(int button_index) {
  return button_index >= 0 && button_index < 9 ? kHighlighted[button_index] : 0;
}
