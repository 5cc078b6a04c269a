// The NC command editing dialogs: Add Command (200), Line to (198) and
// Edit Arc (199).
#pragma once

namespace resources {

inline constexpr unsigned kNcAddCommandDialog = 200;
inline constexpr unsigned kNcLineToDialog = 198;
inline constexpr unsigned kNcEditArcDialog = 199;

// Add Command.
inline constexpr int kNcAddType = 109;          // drop-down list of the command types
inline constexpr int kNcAddText = 1061;         // the user's command text
inline constexpr int kNcAddTextLimit = 150;     // characters the text edit takes
inline constexpr int kNcAddX = 1049;
inline constexpr int kNcAddXLabel = 1056;
inline constexpr int kNcAddY = 1050;
inline constexpr int kNcAddYLabel = 1057;
inline constexpr int kNcAddZ = 1051;
inline constexpr int kNcAddZLabel = 1058;
inline constexpr int kNcAddAngle = 1053;
inline constexpr int kNcAddAngleLabel = 1055;
inline constexpr int kNcAddDegreeLabel = 1054;
inline constexpr int kNcAddPenDown = 1063;
inline constexpr int kNcAddGroup = 1048;

// Line to and Edit Arc: three fields, each with a scroll bar.
inline constexpr int kNcEditX = 1049;
inline constexpr int kNcEditY = 1050;
inline constexpr int kNcEditThird = 1053;       // Z in Line to, the angle in Edit Arc
inline constexpr int kNcEditXBar = 1051;
inline constexpr int kNcEditYBar = 1052;
inline constexpr int kNcEditThirdBar = 1054;

}  // namespace resources
