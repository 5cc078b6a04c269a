// The pictures of the tool types (TOOL10 .. TOOL17): each bit's profile as
// an outline with its dimensions marked (D1, H1, D2, H2, A), drawn by the
// library into an owner-drawn control with the window system's drawing
// calls, so every backend shows the same picture.
#pragma once

#include <span>

#include "platform/ui/ui_types.h"

namespace resources {

struct PicturePoint {
  int x, y;  // pixels from the picture's top left corner
};

// One dimension mark: a line with its arrows' ends and the label beside it.
struct PictureMark {
  const char* label;  // "D1", "H1", "D2", "H2" or "A"
  PicturePoint from, to;
  PicturePoint text;
};

struct ToolPicture {
  const char* name;  // "TOOL10"
  std::span<const PicturePoint> outline;  // a closed polyline
  std::span<const PictureMark> marks;
};

inline constexpr int kToolPictureWidth = 64;
inline constexpr int kToolPictureHeight = 80;

// The picture called name ("TOOL%d" with the type code), or null.
const ToolPicture* FindToolPicture(const char* name);

// Draws picture name with its top left corner at (x, y) of dc, clipped to
// clip (pixels of the dc). False when there is no such picture or no dc.
bool DrawToolPicture(HDC dc, const char* name, int x, int y, const RECT& clip);

}  // namespace resources
