// What the library knows of each tool type: its name resource, the
// dimensions a tool takes when the user picks the type (a default of 0
// means the type does not use that dimension) and whether H2 holds an angle.
#pragma once

#include "tesout/tool_data.h"

struct ToolTypeInfo {
  int type;
  float d1, h1, d2, h2;  // defaults: cm, or degrees for the angle slot
  bool h2_is_angle;      // H2 holds the included angle, degrees
};

// The entry of type, or null for a code outside kToolFirstType..kToolLastType.
const ToolTypeInfo* FindToolType(int type);
// True for the types whose H2 is an included angle (11, 12, 15, 16, 17).
bool IsAngleType(int type);
// The string resource id of the type's name (80 + type).
inline constexpr int ToolTypeNameId(int type) { return 80 + type; }
// Gives tool the dimensions of its type's defaults (type outside the table: unchanged).
void ApplyToolTypeDefaults(ToolData* tool);
