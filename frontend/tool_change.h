// Tool and material changes: the operator's pauses, the machine's speed
// variables and the driver's _ChangeTool slot.
//
// The host's three records are read at fixed byte offsets (little-endian);
// other bytes are not read here. Each record may be null.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/job.h"

// Tool block (144 bytes; copied whole into the NC command record).
inline constexpr std::size_t kToolBlockBytes = 144;
inline constexpr std::size_t kToolNameOffset = 32;     // text, shown in the tool pause
inline constexpr std::size_t kToolIdOffset = 124;      // int32: a new identifier means a new tool
inline constexpr std::size_t kToolTurretOffset = 128;  // int32: turret number
inline constexpr std::size_t kToolBlockNameBytes = kToolIdOffset - kToolNameOffset;

// Speeds record: centimetre-based doubles that each variable's scale converts.
inline constexpr std::size_t kSpeedXYOffset = 8;
inline constexpr std::size_t kSpeedZOffset = 16;
inline constexpr std::size_t kSpeedWOffset = 24;
inline constexpr std::size_t kSpeedDwellOffset = 32;
inline constexpr std::size_t kSpeedsRecordBytes = 40;

// Material record: name first.
inline constexpr std::size_t kMaterialNameOffset = 0;
inline constexpr std::size_t kMaterialIdOffset = 80;         // int32
inline constexpr std::size_t kMaterialThicknessOffset = 88;  // double, cm
inline constexpr std::size_t kMaterialNameBytes = kMaterialIdOffset;
inline constexpr std::size_t kMaterialRecordBytes = 96;

