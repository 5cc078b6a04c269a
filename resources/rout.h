// The routing parameter templates (ROUT_MALE, ROUT_FEMALE, ROUT_ONLINE,
// ROUT_FILL, ROUT_3DMULTI, ENGRAVING) and their control ids. One dialog
// procedure serves them all; each template holds the controls its job kind
// needs.
#pragma once

namespace resources {

// Length fields; each has a scroll bar at id + 100.
inline constexpr int kRoutFillOverlap = 1002;
inline constexpr int kRoutToolDiameter = 1004;
inline constexpr int kRoutGap = 1006;
inline constexpr int kRoutCleanup = 1007;
inline constexpr int kRoutFlangeDepth = 1015;
inline constexpr int kRoutDepth = 1016;
inline constexpr int kRoutLeadIn = 1017;
inline constexpr int kRoutFillAngle = 1020;     // degrees; the cascade count for style 7
inline constexpr int kRoutFillAngleLabel = 1220;
inline constexpr int kRoutFlangeLabel = 1215;
inline constexpr int kRoutPerPass = 3010;       // the tool's depth per pass
inline constexpr int kRoutMaxDepth = 3011;      // read only
inline constexpr int kRoutBarOffset = 100;
// Percentage fields of 1002, 1007, 1017; scroll bars at id + 100.
inline constexpr int kRoutOverlapPercent = 2002;
inline constexpr int kRoutCleanupPercent = 2007;
inline constexpr int kRoutLeadInPercent = 2017;
// Buttons.
inline constexpr int kRoutOffsetFirst = 1300;   // radios 1301 online, 1302 outside, 1303 inside
inline constexpr int kRoutOnline = 1301;
inline constexpr int kRoutOutside = 1302;
inline constexpr int kRoutInside = 1303;
inline constexpr int kRoutCleanupOn = 1307;
inline constexpr int kRoutInlay = 1308;
inline constexpr int kRoutFlangeOn = 1309;
inline constexpr int kRoutDirection = 1310;     // owner-drawn: DIR0 / DIR1
inline constexpr int kRoutDepthDots = 1311;     // "..." beside the depth
inline constexpr int kRoutLeadInOn = 1317;
inline constexpr int kRoutOptimise = 1325;
inline constexpr int kRoutToolDots = 3411;      // "..." beside the tool
inline constexpr int kRoutToolLibrary = 3402;
inline constexpr int kRoutStylePicture = 1401;  // owner-drawn: FILL1 .. FILL6
// Lists.
inline constexpr int kRoutStyleList = 1501;
inline constexpr int kRoutLayerList = 1503;
inline constexpr int kRoutToolList = 3501;

// String resources of the fill style names, styles 0 .. 6.
inline constexpr int kFillStyleNameFirst = 48;

}  // namespace resources
