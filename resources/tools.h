// The TOOLS dialog template (the router tool library) and its control ids.
#pragma once

namespace resources {

inline constexpr const char* kToolsTemplate = "TOOLS";

inline constexpr int kToolList = 3501;       // list box of tool names
inline constexpr int kToolPicture = 3401;    // owner-drawn picture of the type
inline constexpr int kToolTypeList = 3502;   // drop-down list of tool types
inline constexpr int kToolName = 3001;       // edit: the tool's name
inline constexpr int kToolD1 = 3011;         // edits D1, H1, D2, H2, Turret (3011..3015)
inline constexpr int kToolH1 = 3012;
inline constexpr int kToolD2 = 3013;
inline constexpr int kToolH2 = 3014;
inline constexpr int kToolTurret = 3015;
inline constexpr int kToolBarOffset = 100;   // scroll bar of field id: id + 100
inline constexpr int kToolLabelOffset = 200; // label of field id: id + 200
inline constexpr int kToolChange = 3301;
inline constexpr int kToolAdd = 3302;
inline constexpr int kToolDelete = 3303;

}  // namespace resources
