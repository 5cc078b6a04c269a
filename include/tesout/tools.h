// The tools: the tool library, the routing data, tool geometry and the
// serializers a host stores tools with. Every export is declared once, here;
// the library's own headers include this one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"
#include "tesout/routing_record.h"
#include "tesout/tool_data.h"

// ---- The router tool library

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

// ---- The stored routing parameters

// Clears record and reads the stored form under key (null: "Engraving");
// fewer than 18 values give tool diameter 0.635, optimise 1 and layer 1
// with every other field 0. Then loads the current tool with the saved job
// values into record->tool. Returns 1 (0 for a null record).
TES_EXPORT int TES_API LoadRoutData(RoutingRecord* record, const char* key);

// ---- How a router bit cuts

// The width the bit cuts at depth below its tip: D1 at or beyond the
// cutting height H1, a straight flank from D2 at the tip for the angle
// types, the tip cone then the flank for the double conical, D1 for the
// rest. A negative depth counts as 0; a null tool gives 0.
TES_EXPORT float TES_API GetDiameterFromDepth(float depth, const ToolDef* tool);

// The number of passes that cut the tool's Depth at its DepthPerPass (the
// last one cutting what is left). Writes to out (when not null) for pass 0
// the depth of the last pass, for 0 < pass < result the depth reached after
// that many full passes, for later passes the whole Depth. A Depth of 0 or
// below, or a depth per pass not above 0.001, is one pass of the whole
// Depth. More than kMaxPasses passes are capped, with a notice. A null tool
// gives 0.
TES_EXPORT int TES_API GetNumPasses(const ToolDef* tool, int pass, float* out);

// ---- Tools in the host's documents

// Stores text as item number `item` of the host's document; the result is ignored.
typedef int(TES_API* ToolItemWriter)(void* context, int item, const char* text);

// Copies item number `item` into buffer (size bytes, always 200); the result is ignored.
typedef int(TES_API* ToolItemReader)(void* context, int item, char* buffer, int size);

// Writes items k and k+1 of tool; returns k + 2 (-1 for a null tool or writer).
TES_EXPORT int TES_API SerializeToolData(const ToolData* tool, ToolItemWriter writer, int k, void* context);

// Writes items k .. k+3 of def; returns k + 4 (-1 for a null def or writer).
TES_EXPORT int TES_API SerializeToolDef(const ToolDef* def, ToolItemWriter writer, int k, void* context);

// Reads items k and k+1 into tool; returns k + 2, or -1 when an item holds
// too few numbers, a type other than 0 or 10..17, a turret outside 0..32000, a negative dimension, a
// number that is not finite, or fills the whole buffer (cut, so refused).
TES_EXPORT int TES_API DeserializeToolData(ToolData* tool, ToolItemReader reader, int k, void* context);

// Clears def and reads items k .. k+3 (a Depth that is not a number is 0);
// returns k + 4, or -1 as DeserializeToolData or when item k+2 holds fewer
// than four numbers.
TES_EXPORT int TES_API DeserializeToolDef(ToolDef* def, ToolItemReader reader, int k, void* context);
