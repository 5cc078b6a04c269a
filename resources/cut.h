// The CUT dialog template (Plot): device, tool, copies and stacking, offset,
// smoothing, which objects are cut, start point and job options; and the
// SORT and FILL templates of its two option dialogs.
#pragma once

namespace resources {

inline constexpr const char* kCutTemplate = "CUT";
inline constexpr const char* kSortTemplate = "SORT";
inline constexpr const char* kFillTemplate = "FILL";

inline constexpr int kCutDevice = 310;
inline constexpr int kCutSetup = 465;
inline constexpr int kCutMoveControl = 309;
inline constexpr int kCutTool = 350;
inline constexpr int kCutToolNotes = 318;
inline constexpr int kCutPounce = 460;
inline constexpr int kCutDashLabel = 600, kCutDash = 351, kCutDashSpin = 359;
inline constexpr int kCutBlankLabel = 601, kCutBlank = 352, kCutBlankSpin = 360;
inline constexpr int kCutPassesLabel = 608, kCutPasses = 390, kCutPassesSpin = 391;
inline constexpr int kCutMirror = 376;
inline constexpr int kCutSort = 380;
inline constexpr int kCutAxisSwap = 377;
inline constexpr int kCutWeedBorder = 605;
inline constexpr int kCutByColour = 452;
inline constexpr int kCutEngrave = 454;
inline constexpr int kCutJog = 463;
inline constexpr int kCutNewPage = 606;
inline constexpr int kCutCopies = 357, kCutCopiesSpin = 363;
inline constexpr int kCutXSpaceLabel = 603, kCutXSpace = 355, kCutXSpaceSpin = 364;
inline constexpr int kCutYSpaceLabel = 604, kCutYSpace = 356, kCutYSpaceSpin = 365;
inline constexpr int kCutStack = 367;
inline constexpr int kCutStackSizeLabel = 602, kCutStackSize = 358, kCutStackSizeSpin = 366;
inline constexpr int kCutXMove = 353, kCutXMoveSpin = 361;
inline constexpr int kCutYMove = 354, kCutYMoveSpin = 362;
inline constexpr int kCutSmoothLow = 368, kCutSmoothHigh = 370;
inline constexpr int kCutSelected = 371;
inline constexpr int kCutAreaPage = 372, kCutAreaSignBlank = 374;
inline constexpr int kCutStartCurrent = 700, kCutStartRight = 704;
inline constexpr int kCutSaveDefault = 379;
inline constexpr int kCutVersion = 462;  // a device template only

// Sort dialog.
inline constexpr int kSortNearest = 9;
inline constexpr int kSortHorizontal = 10;
inline constexpr int kSortVertical = 11;
inline constexpr int kSortToolDiameter = 12;
inline constexpr int kSortDatabase = 13;
inline constexpr int kSortParagraphs = 14;

// Tool Path Options dialog: fill flag b is control 1000 + b.
inline constexpr int kFillFlagControl = 1000;
inline constexpr int kFillCutToolPaths = 1004;
inline constexpr int kFillAlsoContours = 1002;
inline constexpr int kFillNoWeedBorders = 1016;
inline constexpr int kFillDefaultToolPath = 1064;
inline constexpr int kFillPreview = 1128;
inline constexpr int kFillBridges = 2024;
inline constexpr int kFillEditDefault = 461;

}  // namespace resources
