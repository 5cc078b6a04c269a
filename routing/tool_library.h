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

inline constexpr const char* kToolsSection = "Tools";

// Fills list box (isCombo 0) or combo box (non-zero) `box` with the names
// of tools 1..n (at most kMaxTools) in library order, translated, and
// selects "CurrentTool" - 1. Does not empty the box. Returns n.
TES_EXPORT int TES_API LoadToolListBox(HWND box, int isCombo);

// The 1-based number of the first of the first kMaxTools tools of the same
// Type whose D1, H1, D2 and H2 each differ from tool's by less than 1e-7;
// 0 when none does or tool is null.
TES_EXPORT int TES_API GetToolIndexFromParam(const ToolData* tool);

// Fills def from library tool `number`: number >= 1 replaces the ToolData
// part and sets the default depth per pass; number < 0 clears def and
// loads the current tool with its default depth per pass; number 0 clears
// def and loads the current tool with the job values of "DefaultTool".
// Then a depth per pass above H1, or below 1e-7, becomes H1. Returns the
// number of the entry read, or -1 (null def, an incomplete entry, or an
// incomplete "DefaultTool").
TES_EXPORT int TES_API LoadToolDef(int number, ToolDef* def);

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

// The store for programs that drive the library (the same functions).
TES_EXPORT int TES_API TesToolCount(void);
TES_EXPORT int TES_API TesReadToolEntry(int number, ToolData* tool, char* name);
TES_EXPORT int TES_API TesWriteToolEntry(int number, const ToolData* tool, const char* name);
TES_EXPORT void TES_API TesSaveDefaultTool(int current, const ToolDef* def);
// The translated name of tool type `type` into name (size bytes, cut);
// returns 0 for a type outside the table.
TES_EXPORT int TES_API TesToolTypeName(int type, char* name, int size);
// The default dimensions of tool type `type` (D1, H1, D2, H2 in cm, H2 in
// degrees for the angle types) into dimensions[4] and whether its H2 is an
// angle; returns 0 for a type outside the table.
TES_EXPORT int TES_API TesToolTypeDefaults(int type, float* dimensions, int* h2IsAngle);

// Forgets which malformed entries were already reported.
void ResetToolLibraryNotices();
