// The move-control variable table: the device variables V1…V12 of
// [MoveControl], with the value each will send and the value last sent, as
// DEV_SendMoveCtrl and the Move Control dialog take it. 12 entries of 136
// bytes (1632 bytes), fixed layout.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kVariableCount = 12;

// Flags of a variable.
inline constexpr int32_t kVariableActive = 1;   // its number is within the variable count
inline constexpr int32_t kVariableBound = 2;    // carries a motion parameter (kind not 0)
inline constexpr int32_t kVariableLinked = 4;   // joined to its neighbour by a "~"

// What motion parameter a variable carries.
enum VariableKind : int32_t {
  kVariableNone = 0,
  kVariableXYSpeed = 1,
  kVariableZSpeed = 2,
  kVariableWSpeed = 3,
  kVariableDwell = 4,
  kVariableTurret = 5,
  kVariableThickness = 6,
};

struct MoveControlVariable {
  char name[40];      // display name
  char units[20];     // unit text, at most 19 characters
  char command[30];   // command template, at most 29 characters; one conversion for the value
  char gap[6];        // alignment, never written
  double scale;       // centimetre-based quantity -> variable units (1 / unit size)
  int32_t value;      // value to send, in variable units
  int32_t sentValue;  // value last sent (or set at job start)
  int32_t minimum;    // bounds the Move Control dialog applies
  int32_t maximum;
  int32_t flags;      // kVariableActive | kVariableBound | kVariableLinked
  int32_t kind;       // VariableKind
  char reserved[8];   // unused; keeps the 136-byte entry
};

static_assert(sizeof(MoveControlVariable) == 136);
static_assert(offsetof(MoveControlVariable, name) == 0);
static_assert(offsetof(MoveControlVariable, units) == 40);
static_assert(offsetof(MoveControlVariable, command) == 60);
static_assert(offsetof(MoveControlVariable, scale) == 96);
static_assert(offsetof(MoveControlVariable, value) == 104);
static_assert(offsetof(MoveControlVariable, sentValue) == 108);
static_assert(offsetof(MoveControlVariable, minimum) == 112);
static_assert(offsetof(MoveControlVariable, maximum) == 116);
static_assert(offsetof(MoveControlVariable, flags) == 120);
static_assert(offsetof(MoveControlVariable, kind) == 124);

struct MoveControlTable {
  MoveControlVariable entry[kVariableCount];  // entry[0] is V1
};
static_assert(sizeof(MoveControlTable) == 1632);
