// The pictures of the Plotter Setup dialog's position picker: bitmaps
// 342..359, a plain and a highlighted picture for each keypad position 1..9
// (an arrow from the centre towards the position; the centre a square).
// They are drawn in three greys that stand for the system's button face,
// dark shadow and button highlight, and are loaded mapped to those.
#pragma once

#include <cstdint>

namespace resources {

inline constexpr int kPickerPictureSize = 16;  // pixels, square

// The plain picture of keypad position p (1..9) is bitmap 341 + p.
inline constexpr unsigned kPickerPlainFirst = 342;
// The highlighted pictures: the centre, the edge positions (right, top,
// left, bottom: 6, 8, 4, 2), the corners (9, 7, 1, 3).
inline constexpr unsigned kPickerHighlightedFirst = 351;
inline constexpr int kPickerHighlightedOrder[9] = {5, 6, 8, 4, 2, 9, 7, 1, 3};

// The greys, as COLORREF values (0x00BBGGRR).
inline constexpr uint32_t kPickerFace = 0xC5C0C3;
inline constexpr uint32_t kPickerShadow = 0x808080;
inline constexpr uint32_t kPickerHighlight = 0xD5D5D5;

}  // namespace resources
