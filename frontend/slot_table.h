// The driver slot table: the 30 named entry points through which every
// device-working DEV_ export reaches the device's driver. DEV_Load binds each
// slot to the driver library's export of the slot's name when it has one,
// else to this library's default handler DEV_Def<slot> (default_handlers.h).
//
// There is one binding per coordinate variant. In the long variant positions
// and depths are 32-bit plotter units, in the double variant doubles. Only
// the binding of the variant chosen by the last DEV_Load is filled; callers
// take the chosen binding's slots with Slots() and, for a slot that has two
// names, call the member of the chosen variant (IsDouble()).
//
// Records defined elsewhere: HostArcRecord, ArcRecord, ArcRecordDbl
// (tesout/arc_record.h), NcCommandRecord (tesout/nc_record.h),
// MoveControlTable (generic/variable_table.h). The tool block, speeds record,
// material record and interrogation result buffer are typed void*.
#pragma once

#include <cstdint>

#include "tesout/job_record.h"
#include "tesout/arc_record.h"
#include "generic/variable_table.h"
#include "tesout/nc_record.h"
#include "tesout/win_types.h"

extern "C" {

// 0 _MoveCtrlDlg@16: the Move Control dialog procedure.
typedef intptr_t (*MoveCtrlDlgSlot)(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam);
// 1 LoadPenData, 7 WritePenData: the 448-byte pen data block.
typedef int (*PenDataSlot)(PenDataBlock* block);
// 2 _Initial@452: the job record by value, word 112 already made non-negative.
typedef int (*InitialSlot)(JobRecord record);
// 3 _SetPlotMode@4, 4 _tile_plotter@4, 8 _test_tile@4, 9 _EndJob@4,
// 14 PlotSetPen, 23 _Set3dMode@4: one 32-bit value.
typedef int (*IntSlot)(int32_t value);
// 5 _ChangeDepth@12 (a, b passed on, depth in Z units).
typedef int (*ChangeDepthSlot)(int32_t a, int32_t b, int32_t depth);
typedef int (*ChangeDepthDblSlot)(int32_t a, int32_t b, double depth);
// 6 _ChangePen@8 (pen, 0).
typedef int (*ChangePenSlot)(int32_t pen, int32_t b);
// 10 PlotMoveTo, 11 PlotLineTo (and ...Dbl): world position in cm, by reference.
typedef int (*PlotToSlot)(double* x, double* y);
// 12 PlotArcTo (and ...Dbl): the host arc record (cm, radians).
typedef int (*PlotArcToSlot)(HostArcRecord* arc);
// 13 Plot3dTo (and ...Dbl): world position in cm, by reference.
typedef int (*Plot3dToSlot)(double* x, double* y, double* z);
// 15 _MovePlotterlong@16 / _MovePlotterDbl@24: relative move, pen 0 up, 1 down.
typedef int (*MovePlotterSlot)(int32_t dx, int32_t dy, int32_t z, int32_t pen);
typedef int (*MovePlotterDblSlot)(double dx, double dy, int32_t z, int32_t pen);
// 16 _SendArc@8 / _SendArcDbl@8: arc record of the variant, a value passed on.
typedef int (*SendArcSlot)(ArcRecord* arc, int32_t value);
typedef int (*SendArcDblSlot)(ArcRecordDbl* arc, int32_t value);
// 17 _GetDriverVersion@16: four values passed through.
typedef int (*GetDriverVersionSlot)(int32_t a, int32_t b, int32_t c, int32_t d);
// 18 _Interrogate@12: port id, kind, result buffer.
typedef int (*InterrogateSlot)(int32_t port, int32_t kind, void* buffer);
// 19 _Pause@8: pause kind and its data. Integer data (copy index, pen and
// page number) passes as the value; a text or record (tool name, tile
// record, material record) and the depth of kind 4 (a double, cm) pass by
// address; kind 32 passes 0.
typedef int (*PauseSlot)(int32_t kind, intptr_t data);
// 20 _TileSize@4: three 32-bit sizes in plotter units (in/out).
typedef int (*TileSizeSlot)(int32_t* sizes);
// 21 _Home@12 / _HomeDbl@24: absolute position.
typedef int (*HomeSlot)(int32_t x, int32_t y, int32_t z);
typedef int (*HomeDblSlot)(double x, double y, double z);
// 22 _Move3d@16 / _Move3dDbl@32: relative 3-D move with a fourth axis value.
typedef int (*Move3dSlot)(int32_t dx, int32_t dy, int32_t dz, int32_t w);
typedef int (*Move3dDblSlot)(double dx, double dy, double dz, double w);
// 24 _SendMoveCtrl@12: variable table, a value, send flags (1 job start, 2 tool change).
typedef int (*SendMoveCtrlSlot)(MoveControlTable* table, int32_t value, int32_t flags);
// 25 _ChangeTool@12: tool block, speeds record, material record (each may be null).
typedef int (*ChangeToolSlot)(void* tool, void* speeds, void* material);
// 26 _TranslateCommand@4: NC command record, changed in place.
typedef int (*TranslateCommandSlot)(NcCommandRecord* record);
// 27 _ReplaceLine@20: x, y, z by reference, NC command record, direction.
typedef int (*ReplaceLineSlot)(double* x, double* y, double* z, NcCommandRecord* record, int32_t direction);
// 28 _ReplaceArc@16: x, y by reference, NC command record, direction.
typedef int (*ReplaceArcSlot)(double* x, double* y, NcCommandRecord* record, int32_t direction);
// 29 _ShowThird_PartyDialog@0: bound from a driver library only; never called.
typedef int (*ShowThirdPartyDialogSlot)(void);

}  // extern "C"

// The entry points of one binding, in table order. A slot with two names has
// a member for each variant: the long binding fills the long member, the
// double binding the ...Dbl member; the other stays as it was.
struct DriverSlots {
  MoveCtrlDlgSlot MoveCtrlDlg = nullptr;              // 0
  PenDataSlot LoadPenData = nullptr;                  // 1
  InitialSlot Initial = nullptr;                      // 2
  IntSlot SetPlotMode = nullptr;                      // 3
  IntSlot tile_plotter = nullptr;                     // 4
  ChangeDepthSlot ChangeDepth = nullptr;              // 5 long
  ChangeDepthDblSlot ChangeDepthDbl = nullptr;        // 5 double
  ChangePenSlot ChangePen = nullptr;                  // 6
  PenDataSlot WritePenData = nullptr;                 // 7
  IntSlot test_tile = nullptr;                        // 8
  IntSlot EndJob = nullptr;                           // 9
  PlotToSlot PlotMoveTo = nullptr;                    // 10 (long: PlotMoveTo, double: PlotMoveToDbl)
  PlotToSlot PlotLineTo = nullptr;                    // 11 (long: PlotLineTo, double: PlotLineToDbl)
  PlotArcToSlot PlotArcTo = nullptr;                  // 12 (long: PlotArcTo, double: PlotArcToDbl)
  Plot3dToSlot Plot3dTo = nullptr;                    // 13 (long: Plot3dTo, double: Plot3dToDbl)
  IntSlot PlotSetPen = nullptr;                       // 14
  MovePlotterSlot MovePlotterlong = nullptr;          // 15 long
  MovePlotterDblSlot MovePlotterDbl = nullptr;        // 15 double
  SendArcSlot SendArc = nullptr;                      // 16 long
  SendArcDblSlot SendArcDbl = nullptr;                  // 16 double
  GetDriverVersionSlot GetDriverVersion = nullptr;    // 17
  InterrogateSlot Interrogate = nullptr;              // 18
  PauseSlot Pause = nullptr;                          // 19
  TileSizeSlot TileSize = nullptr;                    // 20
  HomeSlot Home = nullptr;                            // 21 long
  HomeDblSlot HomeDbl = nullptr;                      // 21 double
  Move3dSlot Move3d = nullptr;                        // 22 long
  Move3dDblSlot Move3dDbl = nullptr;                  // 22 double
  IntSlot Set3dMode = nullptr;                        // 23
  SendMoveCtrlSlot SendMoveCtrl = nullptr;            // 24
  ChangeToolSlot ChangeTool = nullptr;                // 25
  TranslateCommandSlot TranslateCommand = nullptr;    // 26
  ReplaceLineSlot ReplaceLine = nullptr;              // 27
  ReplaceArcSlot ReplaceArc = nullptr;                // 28
  ShowThirdPartyDialogSlot ShowThird_PartyDialog = nullptr;  // 29
};

// Library handle of a binding: 0 nothing bound, 1 the generic driver serves
// the device, above 32 a loaded driver library (platform/dynlib handle).
inline constexpr int32_t kNoLibrary = 0;
inline constexpr int32_t kBuiltInMarker = 1;
inline constexpr int32_t kHighestNonLibraryHandle = 32;

// One binding per coordinate variant.
struct DriverBinding {
  char driver_name[12] = {};  // up to 9 characters; the name found by the last load
  int32_t library = kNoLibrary;
  DriverSlots slots;
};

enum class CoordinateVariant { kLong = 0, kDouble = 1 };

// True when the last DEV_Load chose the double variant ([Setup] "SendDouble").
bool IsDouble();
// The coordinate variant flag: [Setup] "SendDouble" as read by the last load.
int CoordinateVariantFlag();
// The generic flag: [Setup] "Generic" as read by the last load.
int GenericFlag();
// The slots of the chosen variant's binding. A slot may be null before the
// first successful load or after its library was released; callers treat a
// null slot as "nothing done" (result 0).
const DriverSlots& Slots();
// The binding of a variant, and the chosen one.
DriverBinding& Binding(CoordinateVariant variant);
DriverBinding& ChosenBinding();

// Used by DEV_Load.
void SetCoordinateVariantFlag(int value);
void SetGenericFlag(int value);

// Number of slots in the table.
inline constexpr int kSlotCount = 30;
// Slot names in table order: the name looked up in a driver library for the
// long and for the double variant (equal where the slot has one name).
struct SlotNames {
  const char* long_name;
  const char* double_name;
};
const SlotNames& SlotName(int order);

// Binds every slot of the binding of `variant`, in table order: the export
// that find(name) returns when it is not null, else the default handler.
// find may be null (no library): every slot gets its default.
using ExportFinder = void* (*)(const char* slot_name, void* context);
void BindSlots(CoordinateVariant variant, ExportFinder find, void* context);
// Empties every slot of a binding (its library was released).
void ClearSlots(CoordinateVariant variant);
