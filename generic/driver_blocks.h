// The two blocks that DEV_Load allocates through the host's SafeMalloc and
// DEV_Unload releases: the generic configuration (command templates of the
// generic driver) and the move-control variable table (V1..V12). Their
// layouts belong to the generic driver; here they are plain bytes.
#pragma once

#include <cstddef>

inline constexpr std::size_t kGenericConfigBytes = 5570;
inline constexpr std::size_t kVariableTableEntries = 12;
inline constexpr std::size_t kVariableTableEntryBytes = 136;
inline constexpr std::size_t kVariableTableBytes = kVariableTableEntries * kVariableTableEntryBytes;
static_assert(kVariableTableBytes == 1632);

// The generic configuration (5570 bytes); null before the first load and after DEV_Unload.
void* GenericConfigBlock();
// The move-control variable table (1632 bytes); null before the first load and after DEV_Unload.
void* VariableTableBlock();

// Allocates each block the first time (SafeMalloc) and zero-fills both.
// False when an allocation failed (a block already held is kept).
bool PrepareDriverBlocks();
// Releases both blocks with SafeFree and forgets them.
void ReleaseDriverBlocks();
