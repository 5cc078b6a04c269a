// The material position picker of a device's own Plotter Setup template:
// nine owner-drawn buttons laid out like a numeric keypad (positions 7 8 9
// on top, 1 2 3 at the bottom) and an orientation (0 right, 1 up, 2 left,
// 3 down) that each press steps through the directions staying in the grid.
#pragma once

// The keypad position (1..9) of picker button 1191 + index.
int PickerPosition(int button_index);
// The orientation after pressing button_index with orientation o.
int PickerNextOrientation(int button_index, int o);
// Whether button_index lies on the line from position in the orientation's
// direction up to the grid's edge (position included).
bool PickerOnLine(int button_index, int position, int orientation);
// Bitmap resources of a button: plain and highlighted pictures.
int PickerPlainBitmap(int button_index);
int PickerHighlightedBitmap(int button_index);
