// The CUT_BY_COLOR dialog template: the next colour layer of a job cut
// colour by colour, registration marks and the layer's depth.
#pragma once

namespace resources {

inline constexpr const char* kCutByColorTemplate = "CUT_BY_COLOR";

inline constexpr int kColorLabel = 103;
inline constexpr int kColorList = 104;  // owner-drawn swatches, with the entries as strings
inline constexpr int kColorRegMarks = 115;
inline constexpr int kColorDepthLabel = 116;
inline constexpr int kColorDepth = 117;
inline constexpr int kColorDepthSpin = 118;

}  // namespace resources
