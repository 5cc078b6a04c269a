// The routing record: the parameters of a routing, fill or engraving job
// (192 bytes). The host passes one per colour layer and reads it back, so
// its layout is fixed. Lengths in centimetres, angles in degrees.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tesout/tool_data.h"

#pragma pack(push, 1)
struct RoutingRecord {
  int32_t offset_mode;      // 1 online, 2 outside, 3 inside, 4 fill, 7 3-D multi-pass
  int32_t fill_style;       // 0 none .. 7 cascaded island
  int32_t inlay;            // 0/1
  int32_t direction;        // cutting direction, 0 or 1
  int32_t cleanup_on;       // clean-up/flange pass, 0/1
  int32_t reserved20;
  double tool_diameter;     // at the cutting depth, cm
  double gap;               // signed offset from the contour, cm
  double fill_overlap;      // cm
  double cleanup_amount;    // cm
  double fill_angle;        // degrees
  double lead_in;           // lead-in length, cm
  uint8_t reserved72[8];
  double depth;             // cm
  uint8_t reserved88[24];
  double flange_depth;      // depth (or height) of the flange, cm
  int32_t reserved120;
  int32_t layer;            // colour layer, from 1
  int32_t cascade_count;    // layers of the cascaded island fill
  int32_t optimise;         // spiral fill optimised / optimised for the nose cone
  int32_t lead_in_on;       // 0/1
  int32_t reserved140;
  int32_t flange_on;        // 0/1
  ToolDef tool;             // the chosen tool
};
#pragma pack(pop)

static_assert(sizeof(RoutingRecord) == 192);
static_assert(offsetof(RoutingRecord, offset_mode) == 0);
static_assert(offsetof(RoutingRecord, fill_style) == 4);
static_assert(offsetof(RoutingRecord, inlay) == 8);
static_assert(offsetof(RoutingRecord, direction) == 12);
static_assert(offsetof(RoutingRecord, cleanup_on) == 16);
static_assert(offsetof(RoutingRecord, reserved20) == 20);
static_assert(offsetof(RoutingRecord, tool_diameter) == 24);
static_assert(offsetof(RoutingRecord, gap) == 32);
static_assert(offsetof(RoutingRecord, fill_overlap) == 40);
static_assert(offsetof(RoutingRecord, cleanup_amount) == 48);
static_assert(offsetof(RoutingRecord, fill_angle) == 56);
static_assert(offsetof(RoutingRecord, lead_in) == 64);
static_assert(offsetof(RoutingRecord, reserved72) == 72);
static_assert(offsetof(RoutingRecord, depth) == 80);
static_assert(offsetof(RoutingRecord, reserved88) == 88);
static_assert(offsetof(RoutingRecord, flange_depth) == 112);
static_assert(offsetof(RoutingRecord, reserved120) == 120);
static_assert(offsetof(RoutingRecord, layer) == 124);
static_assert(offsetof(RoutingRecord, cascade_count) == 128);
static_assert(offsetof(RoutingRecord, optimise) == 132);
static_assert(offsetof(RoutingRecord, lead_in_on) == 136);
static_assert(offsetof(RoutingRecord, reserved140) == 140);
static_assert(offsetof(RoutingRecord, flange_on) == 144);
static_assert(offsetof(RoutingRecord, tool) == 148);
static_assert(offsetof(RoutingRecord, tool) + offsetof(ToolDef, Depth) == 188);

// Job kinds of the routing entry.
inline constexpr int32_t kRoutingKindMale = 0x10000;
inline constexpr int32_t kRoutingKindFemale = 0x20000;
inline constexpr int32_t kRoutingKindOnline = 0x40000;
inline constexpr int32_t kRoutingKindFill = 0x80000;
inline constexpr int32_t kRoutingKind3dMulti = 0x100000;
inline constexpr int32_t kRoutingKindDrillPoint = 0x200000;
inline constexpr int32_t kRoutingKind3dMultiToo = 0x400000;
