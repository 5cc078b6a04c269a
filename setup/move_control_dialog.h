// The Move Control dialog (template "PLOTPARAMETERS"), the default
// procedure of the driver slot _MoveCtrlDlg@16 (declared with the default
// handlers as MoveCtrlDlgProc). Creation parameter 0: a device driver's own
// template; 1: this library's template, whose device-defined rows come from
// [MoveControl] "Variables" and "V1".."V12". It edits the working copy of
// the pen data block and stores it through the WritePenData slot on an OK
// that found every bounded row within the limit rows.
#pragma once

#include <cstdint>

#include "tesout/job_record.h"

// The limit rows of device ini [setup] "MoveLimit1" (minimums, column 0)
// and "MoveLimit2" (maximums, column 1), with the 26-value rule; values that
// do not parse are 0.
PenDataBlock LoadMoveLimits();

// The refresh message: the dialog shows the current tool column again.
inline constexpr uint32_t kMoveControlRefresh = 0x0400 + 1;  // WM_USER + 1
