// The CUT_PARAM dialog template (a routing depth split into passes) and its control ids.
#pragma once

namespace resources {

inline constexpr const char* kCutParamTemplate = "CUT_PARAM";

inline constexpr int kCutDepth = 3010;        // total depth
inline constexpr int kCutPerPass = 3011;      // depth per pass
inline constexpr int kCutLastPass = 1013;     // depth of the last pass
inline constexpr int kCutPasses = 1041;       // number of passes
inline constexpr int kCutDepthBar = 3110;     // scroll bars of the four fields, in that order
inline constexpr int kCutPerPassBar = 3111;
inline constexpr int kCutLastPassBar = 3112;
inline constexpr int kCutPassesBar = 3113;

}  // namespace resources
