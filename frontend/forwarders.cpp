#include "tesout/job.h"

#include <utility>

#include "generic/default_handlers.h"
#include "generic/null_argument.h"
#include "frontend/slot_table.h"
#include "generic/device_settings.h"
#include "host/host.h"

namespace {

// Calls a slot of the chosen binding; 0 when it is empty.
template <typename Fn, typename... Args>
int Forward(Fn DriverSlots::*slot, Args... args) {
  // The slot is looked up on each call, so a change of table takes effect at once; the local copy
  // makes the test and the call use the same pointer.
  Fn fn = Slots().*slot;
  return fn != nullptr ? fn(args...) : 0;
}

}  // namespace

extern "C" {

int TES_API DEV_LoadPenData(PenDataBlock* block) {
  if (NullArgument("DEV_LoadPenData", {block})) return 0;
  return Forward(&DriverSlots::LoadPenData, block);
}
int TES_API DEV_WritePenData(PenDataBlock* block) {
  if (NullArgument("DEV_WritePenData", {block})) return 0;
  return Forward(&DriverSlots::WritePenData, block);
}
// With DEV_DefGetDriverVersion in the slot, the four values have no effect on the result.
int TES_API DEV_GetVersion(int32_t a, int32_t b, int32_t c, int32_t d) {
  return Forward(&DriverSlots::GetDriverVersion, a, b, c, d);
}
int TES_API DEV_SendMoveCtrl(MoveControlTable* table, int32_t value, int32_t flags) {
  if (NullArgument("DEV_SendMoveCtrl", {table})) return 0;
  return Forward(&DriverSlots::SendMoveCtrl, table, value, flags);
}
int TES_API DEV_TranslateCommand(NcCommandRecord* record) {
  if (NullArgument("DEV_TranslateCommand", {record})) return 0;
  return Forward(&DriverSlots::TranslateCommand, record);
}
int TES_API DEV_ReplaceLine(double* x, double* y, double* z, NcCommandRecord* record, int32_t direction) {
  // All four pointers go into one check ahead of the lookup, so a rejected call never reaches the
  // slot.
  if (NullArgument("DEV_ReplaceLine", {x, y, z, record})) return 0;
  return Forward(&DriverSlots::ReplaceLine, x, y, z, record, direction);
}
int TES_API DEV_ReplaceArc(double* x, double* y, NcCommandRecord* record, int32_t direction) {
  if (NullArgument("DEV_ReplaceArc", {x, y, record})) return 0;
  return Forward(&DriverSlots::ReplaceArc, x, y, record, direction);
}
int TES_API DEV_PlotMoveTo(double* x, double* y) {
  if (NullArgument("DEV_PlotMoveTo", {x, y})) return 0;
  return Forward(&DriverSlots::PlotMoveTo, x, y);
}
int TES_API DEV_PlotLineTo(double* x, double* y) {
  if (NullArgument("DEV_PlotLineTo", {x, y})) return 0;
  return Forward(&DriverSlots::PlotLineTo, x, y);
}
int TES_API DEV_PlotArcTo(HostArcRecord* arc) {
  if (NullArgument("DEV_PlotArcTo", {arc})) return 0;
  return Forward(&DriverSlots::PlotArcTo, arc);
}
int TES_API DEV_Plot3dTo(double* x, double* y, double* z) {
  if (NullArgument("DEV_Plot3dTo", {x, y, z})) return 0;
  return Forward(&DriverSlots::Plot3dTo, x, y, z);
}
int TES_API DEV_PlotSetPen(int32_t pen) { return Forward(&DriverSlots::PlotSetPen, pen); }

// The two defaults that need nothing of the generic driver.
int TES_API DEV_DefGetDriverVersion(int32_t, int32_t, int32_t, int32_t) {
  // Read through ReadDeviceInt at each call; nothing is kept here.
  return ReadDeviceInt("Setup", "version");
}
// Does nothing for any pen; the 0 equals Forward's result for an empty slot.
int TES_API DEV_DefPlotSetPen(int32_t) { return 0; }

}  // extern "C"
