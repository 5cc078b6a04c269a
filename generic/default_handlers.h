// The default handlers of the driver slot table: the generic driver's
// implementation of every slot, bound by DEV_Load wherever the device's
// driver library lacks the slot or no library is loaded. Each has the
// arguments of its slot (see frontend/slot_table.h for the argument
// conventions).
//
// The handlers are exported. Those of other subsystems are defined there.
#pragma once

#include <cstdint>

#include "tesout/job_record.h"
#include "tesout/arc_record.h"
#include "generic/variable_table.h"
#include "tesout/nc_record.h"
#include "tesout/tes_api.h"
#include "tesout/win_types.h"
#include "tesout/driver.h"

// Slot 0: the Move Control dialog procedure (an ordinary dialog procedure, not an export).
intptr_t MoveCtrlDlgProc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);

