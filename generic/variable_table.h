// The loaded driver's move-control variable table (tesout/move_control.h):
// 12 entries of 136 bytes (1632 bytes), allocated and zero-filled by DEV_Load
// (generic/driver_blocks.h), filled by ReadGenericSetup and DEV_Initial.
#pragma once

#include "tesout/move_control.h"

// The table of the loaded driver; null before the first DEV_Load and after
// DEV_Unload.
MoveControlTable* Variables();
