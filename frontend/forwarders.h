// The pure forwarding exports: each takes the slot of the chosen coordinate
// variant (frontend/slot_table.h), passes its arguments on unchanged and
// returns the slot's result. A slot that is empty (no successful load yet,
// or its library was released) gives 0 and calls nothing.
#pragma once

#include <cstdint>

#include "tesout/job_record.h"
#include "tesout/arc_record.h"
#include "generic/variable_table.h"
#include "tesout/nc_record.h"
#include "tesout/tes_api.h"

TES_EXPORT int TES_API DEV_LoadPenData(PenDataBlock* block);   // slot LoadPenData
TES_EXPORT int TES_API DEV_WritePenData(PenDataBlock* block);  // slot WritePenData
TES_EXPORT int TES_API DEV_GetVersion(int32_t a, int32_t b, int32_t c, int32_t d);  // slot _GetDriverVersion@16
TES_EXPORT int TES_API DEV_SendMoveCtrl(MoveControlTable* table, int32_t value, int32_t flags);
TES_EXPORT int TES_API DEV_TranslateCommand(NcCommandRecord* record);
TES_EXPORT int TES_API DEV_ReplaceLine(double* x, double* y, double* z, NcCommandRecord* record, int32_t direction);
TES_EXPORT int TES_API DEV_ReplaceArc(double* x, double* y, NcCommandRecord* record, int32_t direction);
// World primitives, positions in cm by reference (slots PlotMoveTo ... of the variant).
TES_EXPORT int TES_API DEV_PlotMoveTo(double* x, double* y);
TES_EXPORT int TES_API DEV_PlotLineTo(double* x, double* y);
TES_EXPORT int TES_API DEV_PlotArcTo(HostArcRecord* arc);
TES_EXPORT int TES_API DEV_Plot3dTo(double* x, double* y, double* z);
TES_EXPORT int TES_API DEV_PlotSetPen(int32_t pen);
