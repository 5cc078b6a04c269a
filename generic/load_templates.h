// Reading command templates from the device ini into the generic
// configuration block.
#pragma once

#include <cstddef>

// Reads `key` of `section` (device ini, at most `capacity` bytes including
// the terminator). A non-empty text replaces `destination` and has its
// escapes decoded (Backslash); an empty or missing one leaves it as it was.
// Capacities above 1040 are read as 1040.
void ReadTemplateKey(const char* section, const char* key, char* destination, std::size_t capacity);

// Reads every template of the configuration block except ToolInit and
// ToolEnd from `section`, each with its slot's capacity; keys that are
// empty or missing keep what the block held. `configuration` is the
// GenericConfig block; null does nothing. Called by DEV_Load with "Generic",
// by ReadGenericSetup and the NC output manager with a tool section.
void LoadCommandTemplates(void* configuration, const char* section);

// The tool section of tool column (or tool number) t: "Tool1" … "Tool4"
// ("Tool" and the digit 1 + t). A t outside 0..8 (no such digit) gives "Tool1".
void ToolSectionName(int t, char out[6]);
