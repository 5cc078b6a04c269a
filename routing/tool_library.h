// The router tool library: application ini section [Tools], "Tools" = n,
// "T1" .. "Tn" one tool each (the tool's items, a comma, its name),
// "CurrentTool" (1-based, 0 none) and "DefaultTool" (the job values of the
// definition last accepted). Entries come from a file the user may edit:
// a malformed one is reported once (a notice naming the key and what is
// wrong, never its text) and read as far as it is usable.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"
#include "tesout/tool_data.h"
#include "tesout/tools.h"

inline constexpr const char* kToolsSection = "Tools";

// The number of tools, "Tools" within 0..kMaxTools (a larger count is
// capped with a notice).
int ToolCount();
// Reads entry "T<number>" (number < 1: "CurrentTool") into tool and name
// (kToolNameBytes) when given; both are cleared first. Returns the number
// used, or -1 when the entry's numbers are not a whole usable tool (the
// fields before the gap keep their values).
int ReadToolEntry(int number, ToolData* tool, char* name);
// Writes entry "T<number>" of tool and name (null: no name). A name is cut
// at a comma (it could not be read back past it), at a line break and at
// kToolNameChars characters. Returns 0 when the host could not write it.
int WriteToolEntry(int number, const ToolData* tool, const char* name);
// Writes "DefaultTool" from def's job values when def is given, and always
// "CurrentTool" = current.
void SaveDefaultTool(int current, const ToolDef* def);

// Forgets which malformed entries were already reported.
void ResetToolLibraryNotices();
