#include "generic/driver_blocks.h"

#include <cstring>

#include "host/host.h"

namespace {

void* g_generic_config = nullptr;
void* g_variable_table = nullptr;

// Allocates *block once; zero-fills it on every call. False when allocation failed.
bool PrepareBlock(void** block, std::size_t size) {
  if (*block == nullptr) *block = host::SafeMalloc(size);
  if (*block == nullptr) return false;
  std::memset(*block, 0, size);
  return true;
}

}  // namespace

void* GenericConfigBlock() { return g_generic_config; }
void* VariableTableBlock() { return g_variable_table; }

bool PrepareDriverBlocks() {
  return PrepareBlock(&g_generic_config, kGenericConfigBytes) &&
         PrepareBlock(&g_variable_table, kVariableTableBytes);
}

void ReleaseDriverBlocks() {
  host::SafeFree(g_generic_config);
  host::SafeFree(g_variable_table);
  g_generic_config = nullptr;
  g_variable_table = nullptr;
}
