// The JOGZ dialog template: three scroll bars and three number fields that
// move the tool by hand to the job's origin.
#pragma once

namespace resources {

inline constexpr const char* kJogTemplate = "JOGZ";

// Scroll bars: x horizontal, y and z vertical (positions in millimetres).
inline constexpr int kJogBarX = 1121;
inline constexpr int kJogBarY = 1122;
inline constexpr int kJogBarZ = 1123;
// Number fields (millimetres).
inline constexpr int kJogFieldX = 1021;
inline constexpr int kJogFieldY = 1022;
inline constexpr int kJogFieldZ = 1023;
// Limit labels: the machine size (1221..1223) and 0 (1231..1233).
inline constexpr int kJogMaxLabelX = 1221;
inline constexpr int kJogMinLabelX = 1231;
// Buttons besides OK (1) and Cancel (2).
inline constexpr int kJogSet = 3;
inline constexpr int kJogRecall = 4;

}  // namespace resources
