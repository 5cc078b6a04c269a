// Send flags of DEV_SendMoveCtrl and its generic default.
#pragma once

#include <cstdint>

inline constexpr int32_t kSendAtJobStart = 1;    // every active variable
inline constexpr int32_t kSendOnToolChange = 2;  // what changed, and every "~"-linked variable
