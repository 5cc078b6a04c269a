// The plot-head data record: where a device's output goes (port, spool
// mode) and where the head stands before and after a job (origin, end point,
// material position and orientation). 40 bytes of little-endian 32-bit
// words, fixed layout.
#pragma once

#include <cstddef>
#include <cstdint>

// Ten signed 32-bit words; words 0-2 and 8 are the caller's and never touched.
struct PlotHeadData {
  int32_t carried0;
  int32_t carried1;
  int32_t carried2;
  int32_t origin;                // radio id 534 upper left, 535 centre, 536 lower left (or picker 1-9)
  int32_t end_point;             // 307 next drawing, 308 origin
  int32_t port;                  // port index 0..7 (COM1-4, LPT1-2, File, Windows Drv)
  int32_t spool_mode;            // 0 none, 1 spool, 2 remote spool
  int32_t material_position;     // picker position 1..9
  int32_t carried8;
  int32_t material_orientation;  // 0..3
};
static_assert(sizeof(PlotHeadData) == 40);
static_assert(offsetof(PlotHeadData, origin) == 12);
static_assert(offsetof(PlotHeadData, end_point) == 16);
static_assert(offsetof(PlotHeadData, port) == 20);
static_assert(offsetof(PlotHeadData, spool_mode) == 24);
static_assert(offsetof(PlotHeadData, material_position) == 28);
static_assert(offsetof(PlotHeadData, material_orientation) == 36);

inline constexpr int32_t kOriginUpperLeft = 534;
inline constexpr int32_t kOriginCenter = 535;
inline constexpr int32_t kOriginLowerLeft = 536;
inline constexpr int32_t kEndNextDrawing = 307;
inline constexpr int32_t kEndOrigin = 308;
