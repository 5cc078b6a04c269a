// The cut data record: the options of one plot or cut job, owned by the host
// and stored per device as device ini [setup] "cut". 96 bytes of
// little-endian 32-bit words, fixed layout.
#pragma once

#include <cstddef>
#include <cstdint>

// 24 signed 32-bit words; lengths in thousandths of an inch.
struct CutData {
  int32_t tool;            // selected tool 0..3
  int32_t pounce;          // 0/1
  int32_t dash;            // pounce dash length; kind 12: rotation
  int32_t blank;           // pounce blank length; kind 12: segments
  int32_t x_move;          // job offset along X
  int32_t y_move;          // job offset along Y
  int32_t copies;
  int32_t x_space;         // gap between copies along X
  int32_t y_space;         // gap between stacked copies
  int32_t stack;           // 0/1
  int32_t stack_size;      // copies per stack
  int32_t smoothing;       // 368 Low, 369 Medium, 370 High
  int32_t cut_area;        // +-372 Page, +-373 Window, +-374 Sign blank; positive: selected only
  int32_t axis_swap;       // 0/1
  int32_t sort_flags;
  int32_t cut_by_colour;   // 0/1
  int32_t reserved;        // carried, never changed
  int32_t passes;
  int32_t mirror;          // 0/1
  int32_t weed_border;     // 0/1
  int32_t fill_flags;
  int32_t host_flag;
  int32_t jog;             // 0/1
  int32_t start_point;     // 0 Current, 1 Bottom, 2 Top, 3 Left, 4 Right
};
static_assert(sizeof(CutData) == 96);
static_assert(offsetof(CutData, tool) == 0);
static_assert(offsetof(CutData, pounce) == 4);
static_assert(offsetof(CutData, dash) == 8);
static_assert(offsetof(CutData, blank) == 12);
static_assert(offsetof(CutData, x_move) == 16);
static_assert(offsetof(CutData, y_move) == 20);
static_assert(offsetof(CutData, copies) == 24);
static_assert(offsetof(CutData, x_space) == 28);
static_assert(offsetof(CutData, y_space) == 32);
static_assert(offsetof(CutData, stack) == 36);
static_assert(offsetof(CutData, stack_size) == 40);
static_assert(offsetof(CutData, smoothing) == 44);
static_assert(offsetof(CutData, cut_area) == 48);
static_assert(offsetof(CutData, axis_swap) == 52);
static_assert(offsetof(CutData, sort_flags) == 56);
static_assert(offsetof(CutData, cut_by_colour) == 60);
static_assert(offsetof(CutData, reserved) == 64);
static_assert(offsetof(CutData, passes) == 68);
static_assert(offsetof(CutData, mirror) == 72);
static_assert(offsetof(CutData, weed_border) == 76);
static_assert(offsetof(CutData, fill_flags) == 80);
static_assert(offsetof(CutData, host_flag) == 84);
static_assert(offsetof(CutData, jog) == 88);
static_assert(offsetof(CutData, start_point) == 92);
