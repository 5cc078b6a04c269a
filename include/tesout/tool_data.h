// The records of the router tool library: a tool as the library stores it
// (ToolData, 24 bytes) and a tool with the values a job cuts it with
// (ToolDef, 44 bytes). Both cross to the host and into its documents as
// plain data, so their layouts are fixed. Lengths are in centimetres.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct ToolData {
  int32_t Id;      // carried with the tool; never set or read by the library
  int16_t Type;    // tool type code, kToolFirstType..kToolLastType
  int16_t Turret;  // turret number, 0..32000
  float D1;        // main cutting diameter, cm
  float H1;        // cutting height (of the cutting part or the cone), cm
  float D2;        // tip cone diameter, bottom flat or tip width, cm
  float H2;        // second height, cm; for the angle types the angle, degrees
};

struct ToolDef {
  ToolData tool;
  float DepthPerPass;  // depth cut in one pass, cm
  float Aux1;          // a length carried and stored only, cm
  float Aux2;          // a second such length, cm
  float Aux3;          // a unitless value carried and stored only
  float Depth;         // total depth to cut, cm
};
#pragma pack(pop)

static_assert(sizeof(ToolData) == 24);
static_assert(offsetof(ToolData, Id) == 0);
static_assert(offsetof(ToolData, Type) == 4);
static_assert(offsetof(ToolData, Turret) == 6);
static_assert(offsetof(ToolData, D1) == 8);
static_assert(offsetof(ToolData, H1) == 12);
static_assert(offsetof(ToolData, D2) == 16);
static_assert(offsetof(ToolData, H2) == 20);
static_assert(sizeof(ToolDef) == 44);
static_assert(offsetof(ToolDef, tool) == 0);
static_assert(offsetof(ToolDef, DepthPerPass) == 24);
static_assert(offsetof(ToolDef, Aux1) == 28);
static_assert(offsetof(ToolDef, Aux2) == 32);
static_assert(offsetof(ToolDef, Aux3) == 36);
static_assert(offsetof(ToolDef, Depth) == 40);

// Tool type codes.
inline constexpr int kToolEndMill = 10;
inline constexpr int kToolVBit = 11;
inline constexpr int kToolConical = 12;
inline constexpr int kToolDoubleConical = 13;
inline constexpr int kToolRound = 14;
inline constexpr int kToolRoundBottom = 15;
inline constexpr int kToolFlatBottom = 16;
inline constexpr int kToolEngraver = 17;
inline constexpr int kToolFirstType = kToolEndMill;
inline constexpr int kToolLastType = kToolEngraver;

// The highest turret number.
inline constexpr int kMaxTurret = 32000;
// Readers of the library use at most this many tools.
inline constexpr int kMaxTools = 256;
// The longest tool name, without its terminator.
inline constexpr int kToolNameChars = 79;
inline constexpr int kToolNameBytes = kToolNameChars + 1;
