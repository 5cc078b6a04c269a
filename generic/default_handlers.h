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

// Slot 0: the Move Control dialog procedure (an ordinary dialog procedure, not an export).
intptr_t MoveCtrlDlgProc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);

// 1, 7: load the pen data block from the device ini / store its tool columns.
TES_EXPORT int TES_API DEV_DefLoadPenData(PenDataBlock* block);
TES_EXPORT int TES_API DEV_DefWritePenData(PenDataBlock* block);
// 2: the generic job start (StartJob, ToolInit, move-control variables, AbsMove/RelMove).
TES_EXPORT int TES_API DEV_DefInitial(JobRecord record);
// 3: CurveMode / LineMode template for mode 1 / 0.
TES_EXPORT int TES_API DEV_DefSetPlotMode(int32_t mode);
// 4: advance between strips (Tile template); 8: test tile (Feed template), returns 0.
TES_EXPORT int TES_API DEV_DefTilePlotter(int32_t advance);
TES_EXPORT int TES_API DEV_DefTestTile(int32_t amount);
// 5: depth change to `depth` Z units (MoveZup or MoveZ template).
TES_EXPORT int TES_API DEV_DefChangeDepth(int32_t a, int32_t b, int32_t depth);
TES_EXPORT int TES_API DEV_DefChangeDepthDbl(int32_t a, int32_t b, double depth);
// 6: SetPen template with the pen number.
TES_EXPORT int TES_API DEV_DefChangePen(int32_t pen, int32_t b);
// 9: the generic job end (ToolEnd, EndJob, CancelEndJob for status -1).
TES_EXPORT int TES_API DEV_DefEndJob(int32_t status);
// 10-13: world primitives, positions in cm by reference.
TES_EXPORT int TES_API DEV_DefPlotMoveTo(double* x, double* y);
TES_EXPORT int TES_API DEV_DefPlotMoveToDbl(double* x, double* y);
TES_EXPORT int TES_API DEV_DefPlotLineTo(double* x, double* y);
TES_EXPORT int TES_API DEV_DefPlotLineToDbl(double* x, double* y);
TES_EXPORT int TES_API DEV_DefPlotArcTo(HostArcRecord* arc);
TES_EXPORT int TES_API DEV_DefPlotArcToDbl(HostArcRecord* arc);
TES_EXPORT int TES_API DEV_DefPlot3dTo(double* x, double* y, double* z);
TES_EXPORT int TES_API DEV_DefPlot3dToDbl(double* x, double* y, double* z);
// 14: does nothing; returns 0.
TES_EXPORT int TES_API DEV_DefPlotSetPen(int32_t pen);
// 15: relative move in plotter units, pen 0 up, 1 down (PenUp/PenDn, MoveUp/MoveDn templates).
TES_EXPORT int TES_API DEV_DefMovePlotter(int32_t dx, int32_t dy, int32_t z, int32_t pen);
TES_EXPORT int TES_API DEV_DefMovePlotterDbl(double dx, double dy, int32_t z, int32_t pen);
// 16: arc record of the variant (integer or double family); returns 1.
TES_EXPORT int TES_API DEV_DefSendArc(ArcRecord* arc, int32_t value);
TES_EXPORT int TES_API DEV_DefSendArcDbl(ArcRecordDbl* arc, int32_t value);
// 17: device ini [Setup] "version" (default 1); the arguments are ignored.
TES_EXPORT int TES_API DEV_DefGetDriverVersion(int32_t a, int32_t b, int32_t c, int32_t d);
// 18: interrogation of a COM port; number of values parsed, 0 on failure.
TES_EXPORT int TES_API DEV_DefInterrogate(int32_t port, int32_t kind, void* buffer);
// 19: pause command of the generic driver (data as in slot_table.h).
TES_EXPORT int TES_API DEV_DefPause(int32_t kind, intptr_t data);
// 20: SetWindow template with the three sizes; returns 0.
TES_EXPORT int TES_API DEV_DefTileSize(int32_t* sizes);
// 21: Home template; returns 1.
TES_EXPORT int TES_API DEV_DefHome(int32_t x, int32_t y, int32_t z);
TES_EXPORT int TES_API DEV_DefHomeDbl(double x, double y, double z);
// 22: Move3d template.
TES_EXPORT int TES_API DEV_DefMove3d(int32_t dx, int32_t dy, int32_t dz, int32_t w);
TES_EXPORT int TES_API DEV_DefMove3dDbl(double dx, double dy, double dz, double w);
// 23: Mode3d / Mode2d template for mode 1 / 0.
TES_EXPORT int TES_API DEV_DefSet3dMode(int32_t mode);
// 24: sends the move-control variables due for the flags; returns 1.
TES_EXPORT int TES_API DEV_DefSendMoveCtrl(MoveControlTable* table, int32_t value, int32_t flags);
// 25: NC record of the tool change and the changed variables; returns 1.
TES_EXPORT int TES_API DEV_DefChangeTool(void* tool, void* speeds, void* material);
// 26-28: command text and coordinates of a recorded NC command record.
TES_EXPORT int TES_API DEV_DefTranslateCommand(NcCommandRecord* record);
TES_EXPORT int TES_API DEV_DefReplaceLine(double* x, double* y, double* z, NcCommandRecord* record, int32_t direction);
TES_EXPORT int TES_API DEV_DefReplaceArc(double* x, double* y, NcCommandRecord* record, int32_t direction);
