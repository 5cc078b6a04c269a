// The TILING dialog template: the tile settings' flags, overlaps and
// spacings.
#pragma once

namespace resources {

// The dialog is registered under this text, so code that opens it has to pass the same name.
inline constexpr const char* kTilingTemplate = "TILING";

inline constexpr int kTileCutHorizontal = 280;
inline constexpr int kTileCutVertical = 281;
inline constexpr int kTileStack = 282;
inline constexpr int kTilePause = 283;
inline constexpr int kTileVerticalOverlap = 284;
inline constexpr int kTileHorizontalOverlap = 285;
inline constexpr int kTileVerticalOverlapSpin = 286;
inline constexpr int kTileHorizontalOverlapSpin = 287;
// The spacing ids run horizontal first, the reverse of the overlap ids. In both groups a scroll
// bar's id is its edit's id plus 2, such as 288 and 290.
inline constexpr int kTileHorizontalSpacing = 288;
inline constexpr int kTileVerticalSpacing = 289;
inline constexpr int kTileHorizontalSpacingSpin = 290;
inline constexpr int kTileVerticalSpacingSpin = 291;
inline constexpr int kTileSpacingGroup = 292;

}  // namespace resources
