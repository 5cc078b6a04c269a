// The PLOTPARAMETERS dialog template (Move Control): the tool buttons, the
// device-defined rows V1..V12 in pairs at the bottom (so that the dialog can
// be cut short after the rows a device uses), the trailing blade and
// overcut rows, arc support and the pause boxes.
#pragma once

namespace resources {

inline constexpr const char* kMoveControlTemplate = "PLOTPARAMETERS";

// Tool buttons PEN, KNIFE, POUNCE, TRAIL (column c is 320 + c); a driver's
// template may carry a label 400 + c for each.
inline constexpr int kMoveToolButton = 320;
inline constexpr int kMoveToolLabel = 400;
inline constexpr int kMoveToolNotes = 610;
// Row r's controls: edit 1001 + r, spin 1101 + r, label 1201 + r, unit
// 1301 + r (r 0..11, 12 trailing blade, 26 overcut; a driver's template may
// have more, and 1401 + r as a frame).
inline constexpr int kMoveRowEdit = 1001;
inline constexpr int kMoveRowSpin = 1101;
inline constexpr int kMoveRowLabel = 1201;
inline constexpr int kMoveRowUnit = 1301;
inline constexpr int kMoveRowFrame = 1401;
inline constexpr int kMoveOnOffBox = 1014;       // row 13, a driver's template only
inline constexpr int kMoveArcSupportBox = 1017;  // row 16
// Pause boxes (row 17 bits 0x01, 0x02, 0x04, 0x08, 0x10, 0x80).
inline constexpr int kMovePauseCopies = 2001;
inline constexpr int kMovePauseTools = 2002;
inline constexpr int kMovePauseDepths = 2004;
inline constexpr int kMovePauseTiles = 2008;
inline constexpr int kMovePausePens = 2016;
inline constexpr int kMovePauseMaterials = 1082;

}  // namespace resources
