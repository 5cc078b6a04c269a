// Tools in the host's documents: a tool is written as a sequence of text
// items through the host's item writer and read back through its item
// reader (the library's buffer for one item is 200 bytes). Items are
// " %ld %d %d" of Id, Type, Turret, then " %1.7g" of D1, H1, D2, H2; a
// ToolDef adds DepthPerPass, Aux1, Aux2, Aux3 and then Depth.
#pragma once

#include "tesout/tes_api.h"
#include "tesout/tool_data.h"

extern "C" {
// Stores text as item number `item` of the host's document; the result is ignored.
typedef int(TES_API* ToolItemWriter)(void* context, int item, const char* text);
// Copies item number `item` into buffer (size bytes, always 200); the result is ignored.
typedef int(TES_API* ToolItemReader)(void* context, int item, char* buffer, int size);
}

// The size of the buffer the readers are given.
inline constexpr int kToolItemBytes = 200;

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
