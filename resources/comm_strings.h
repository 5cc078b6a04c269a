// String resources of the comm layer: the texts of the comm error bits
// (32 + bit, for bits 0-13; 46 and 47 follow and are never shown) and of the
// OpenComm error codes (64 - code).
#pragma once

namespace resources {

inline constexpr int kCommErrorTextBase = 32;  // text of error bit b: 32 + b
inline constexpr int kOpenErrorTextBase = 64;  // text of OpenComm code c (c <= 0): 64 - c

}  // namespace resources
