#include "generic/variable_table.h"

#include "generic/driver_blocks.h"

static_assert(sizeof(MoveControlTable) == kVariableTableBytes);
static_assert(sizeof(MoveControlVariable) == kVariableTableEntryBytes);

MoveControlTable* Variables() { return static_cast<MoveControlTable*>(VariableTableBlock()); }
