// The job: loading the device's driver, starting and ending a job, the world
// transform, the drawing primitives, movement, depth, pen and tool changes,
// pauses, tiling and interrogation. Every export is declared once, here; the
// library's own headers include this one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"
#include "tesout/arc_record.h"
#include "tesout/cut_data.h"
#include "tesout/job_record.h"
#include "tesout/move_control.h"
#include "tesout/nc_record.h"
#include "tesout/tile_data.h"

// ---- The frame of an output job

// Starts a job (or a continuation part of an open one): reads the settings
// for the job's tool column, calls the _Initial slot, runs the jog dialog
// when [Setup] "JOGZ" is set or the host asked for it, and makes the first pen-up move of length
// zero. Returns that move's result; the continuation flag when the job was
// already open; 0 when the jog dialog was cancelled (the job is aborted).
TES_EXPORT int TES_API DEV_Initial(JobRecord record);

// The host asks for the jog dialog at the next job start (its cut data
// record's Jog), as [Setup] "JOGZ" does for every job; 0 withdraws the
// request. The next DEV_Initial that starts a job takes it.
TES_EXPORT void TES_API TesJogAtJobStart(int32_t on);

// Ends the job: sends (or drops) the pending travel, then calls the _EndJob
// slot with `status`, or -1 when the job was aborted. Returns the slot's
// result, or the status when no job is open. With the continuation flag
// set the job stays open and nothing happens.
TES_EXPORT int TES_API DEV_EndJob(int32_t status);

// ---- Loading the device's driver

// Rebinds everything for the device in use. Returns the bound library's
// handle (above 32), the built-in marker 1 when the generic driver serves the
// device, or 0 on failure (a message was shown, except for a failed allocation).
TES_EXPORT int32_t TES_API DEV_Load(void);

// Releases every driver library and the generic driver's blocks.
TES_EXPORT void TES_API DEV_Unload(void);

// [Setup] "SendDouble" as read by the last load: non-zero for the double variant.
TES_EXPORT int32_t TES_API IsModeDouble(void);

// Reads device ini [Setup] `key` as up to three comma-separated numbers into
// out[0..2], scaled for "page" and "DeviceLimits" (thousandths of an inch to
// inches), as stored for "Scale" and "Zres" (only out[0]); nothing is written
// for another key. "page" is read by its one strict reader (whole numbers,
// generic/device_settings.h). Returns how many numbers were read.
TES_EXPORT int32_t TES_API GetDriverSpecs(const char* key, double* out);

// Tells whether library `file_name` (a plain file name in the base
// directory, ".so" added when it has no suffix, ".dll" read as ".so") can be
// loaded: the handle the load returned, 0 when it failed. The library is
// released again before returning.
TES_EXPORT int32_t TES_API GetLibraryInstance(const char* file_name);

// Loads the driver, then runs the Move Control dialog "PLOTPARAMETERS" with
// the procedure of slot _MoveCtrlDlg@16: first from the driver library's own
// resources (creation parameter 0), and from caller_instance (parameter 1)
// when the driver has no such template or the generic driver serves the
// device. The dialog's result; 0 when the load failed.
TES_EXPORT intptr_t TES_API DEV_MoveCtrlDlg(HWND owner, HINSTANCE caller_instance);

// ---- The pure forwarding exports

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

// ---- Start of a job's transform

// Loads scales and limits for a job: resolution in units per inch, pounce
// switch and the pounce cut and gap lengths in mils (stored in plotter units,
// at least 1). Reads [setup] "MaxArcRadius", "scale", "MaxZ",
// "MatteCutLength", "MatteLimit", "MinArcLength", "CalculateW", "MaxVector",
// "MaxUpVector", and the work-diameter correction ([MoveControl]
// "MoveCDiameter", "EvenScalePoint", [Setup] "Cut", [setup] "move<n>").
// Clears the base offset and fixes it. Returns 1.
TES_EXPORT int TES_API SetPlotResol(int32_t resolution, int32_t pounceOn, int32_t pounceCutLength,
                                    int32_t pounceGapLength);

// ---- The world-to-plotter transform

// Sets the base offset (mils) and clears the offset-fixed flag.
TES_EXPORT void TES_API SetUpWorldtoPlotterTrans(int32_t baseX, int32_t baseY);

// Sets the origin (mils); the first call after SetUpWorldtoPlotterTrans fixes
// the base offset so that the origin lands on the base position.
TES_EXPORT void TES_API SetWorldtoPlotterTrans(int32_t x, int32_t y);

// Shifts the origin by (dx, dy) mils.
TES_EXPORT void TES_API ModWorldtoPlotterTrans(int32_t dx, int32_t dy);

// Declares the machine to stand at world origin + (x, y) mils: sets the
// current position of both families (Z = 0).
TES_EXPORT void TES_API SetPlotterOrigin(int32_t x, int32_t y);

// Sets upper-left mode and the page size (mils, kept in cm); mode 1 also
// negates the integer origin Y.
TES_EXPORT void TES_API DoUpperLeft(int32_t mode, int32_t pageHeight, int32_t pageWidth);

// ---- Reference positions

// Turns one of nine reference positions (1-9, a 3 × 3 grid read row by row)
// into offsets: width and height are replaced by 0, half (truncated) or the
// whole. Returns the position, or 0 (values unchanged) outside 1-9.
TES_EXPORT int TES_API GetCoordinatesFromPosition(int32_t position, int32_t* width, int32_t* height);

// ---- Movement primitives

// Relative 2-D move (plotter units); pen 0 up (travel), 1 down (draw or
// cut), other values pass through to the slot. Returns the slot's result,
// 1 when the move was buffered, 0 without an open job.
TES_EXPORT int TES_API DEV_MovePlotterlong(int32_t dx, int32_t dy, int32_t z, int32_t pen);
TES_EXPORT int TES_API DEV_MovePlotterDbl(double dx, double dy, int32_t z, int32_t pen);

// Arc from the current position (record offsets in plotter units). Returns
// the slot's result; 0 at once for tool kind 7; `value` without an open job.
TES_EXPORT int TES_API DEV_SendArc(ArcRecord* arc, int32_t value);
TES_EXPORT int TES_API DEV_SendArcDbl(ArcRecordDbl* arc, int32_t value);

// Relative 3-D move (plotter and Z units, w a fourth axis value carried to
// the device). Only in 3-D mode; returns the slot's result, else 0.
TES_EXPORT int TES_API DEV_Move3d(int32_t dx, int32_t dy, int32_t dz, int32_t w);
TES_EXPORT int TES_API DEV_Move3dDbl(double dx, double dy, double dz, double w);

// 1 when a design's 3-D lines can be cut on the loaded device (a driver
// library's own Move3d slot, a Move3d template, or [Setup] "DimensionMode"
// with a depth template), else 0.
TES_EXPORT int TES_API TesCanMove3d(void);

// Makes (x, y) the position and z the Z offset, then calls the Home slot.
// Needs no open job. Returns the slot's result.
TES_EXPORT int TES_API DEV_Home(int32_t x, int32_t y, int32_t z);
TES_EXPORT int TES_API DEV_HomeDbl(double x, double y, double z);

// ---- The two mode switches of a job

// Stores the requested plot mode (0 line mode, 1 curve mode); nothing is
// sent here. Returns the mode.
TES_EXPORT int TES_API DEV_SetPlotMode(int32_t mode);

// Switches 3-D mode (1 on, 0 off): brings a depth above 0 back to 0 first,
// calls the _Set3dMode slot and restarts the 3-D depth tracks. Returns the
// slot's result.
TES_EXPORT int TES_API DEV_Set3dMode(int32_t mode);

// ---- Depth changes (routers and engravers) and the Z surface

// Records a depth request of `depth` cm and pauses for it (kind 4) when it
// differs from the current depth. Does nothing for tool kinds below 4.
// a and b are ignored.
TES_EXPORT void TES_API DEV_ChangeDepthCm(int32_t a, int32_t b, double depth);

// Changes the depth now through the _ChangeDepth slot (a, b passed on) and
// makes it the current depth; nothing when it is the current depth or the
// tool kind is 4 or less. Returns the slot's result, else 0.
TES_EXPORT int TES_API DEV_ChangeDepth(int32_t a, int32_t b, int32_t depth);
TES_EXPORT int TES_API DEV_ChangeDepthDbl(int32_t a, int32_t b, double depth);

// The Z surface grows by d cm (subtracted from long depth requests, applied
// once to the next long 3-D move).
TES_EXPORT void TES_API SetZSurface(double d);

// The Z surface becomes 0; the argument is ignored.
TES_EXPORT void TES_API ResetZSurface(double ignored);

// ---- Pen changes of multi-pen plotters

// Makes `pen` the requested pen; b is ignored. Returns the pen.
TES_EXPORT int TES_API DEV_ChangePen(int32_t pen, int32_t b);

// ---- Tool and material changes

// Sets the speed variables from `speeds`, pauses for a new tool (kind 2) and
// a new material (kind 128), sends the pending pen-up move and calls the
// _ChangeTool slot (before the pauses for the job's first tool change when
// [Setup] "NeedToolAtStart" is set). A pause that reaches the operator is
// preceded by a lift and the ToolEnd template and followed by ToolInit, so
// the spindle is stopped while the operator changes the tool or material.
// Returns the slot's result, or 1 when the slot was called before the pauses.
TES_EXPORT int TES_API DEV_ChangeTool(void* tool, void* speeds, void* material);

// ---- Pauses and job events

// Pause kinds (bits of the first argument; an event passes one kind) and
// the data each passes: an integer by value, a text, double or record by
// address.
inline constexpr int32_t kPauseCopy = 1;        // copy index from 0
inline constexpr int32_t kPauseTool = 2;        // tool name (text)
inline constexpr int32_t kPauseDepth = 4;       // depth in cm (address of a double)
inline constexpr int32_t kPauseTile = 8;        // tile record (address of four int32)
inline constexpr int32_t kPausePen = 16;        // pen number
inline constexpr int32_t kPauseBuffer = 32;     // none (0)
inline constexpr int32_t kPausePage = 64;       // page number
inline constexpr int32_t kPauseMaterial = 128;  // material record, name first (address)

// Tile record of a tile pause.
struct TilePauseRecord {
  int32_t width;    // plotter units (thousandths of an inch)
  int32_t height;
  int32_t depth;    // 0 = none
  int32_t numbers;  // vertical tile number in the high 16 bits, horizontal in the low 16
};
static_assert(sizeof(TilePauseRecord) == 16);

// Pauses for the event `kind` when the job's pause mask holds it. Returns 0
// when nothing is shown, else the box's result or ControlChar's. May block
// in the modal box.
TES_EXPORT int TES_API DEV_Pause(int32_t kind, intptr_t data);

// ---- The cut data as the device ini stores it

// Reads device ini [setup] "cut" into the record: 24 values fill it, exactly
// 23 fill the first 23 and clear jog, fewer give the defaults. Returns the
// number of values read, -1 when the text is empty.
TES_EXPORT int TES_API LoadCutData(CutData* record);

// Stores the record as device ini [setup] "cut"; the host's write result.
TES_EXPORT int TES_API WriteCutData(const CutData* record);

// ---- The tile data as the device ini stores it

// Reads [setup] "tile" into record. 1 when all eight values were read; else
// the notification "(*v*)Using Default Tile Data", 0, and the fields not read
// keep their contents.
TES_EXPORT int TES_API LoadTileData(TileData* record);

// ---- Tiling

// The host's strip record: 32-bit fields of which two are read.
inline constexpr int kStripYDistanceField = 5;  // sixth field: Y move after tiling, mils
inline constexpr int kStripEndXField = 7;       // eighth field: far end of the strip, mils

// The machine's present position becomes the new strip's origin.
TES_EXPORT void TES_API StartStrip(int32_t x, int32_t y, int32_t unused1, int32_t unused2, int32_t unused3,
                                   int32_t offsetY, int32_t offsetX);

// Shifts the origin up a column by y − y2 − gap and moves lifted to (x, y).
TES_EXPORT void TES_API MoveUpColumn(int32_t x, int32_t y, int32_t unused1, int32_t y2, int32_t unused2,
                                     int32_t gap);

// Cuts the edges the tile (x1, y1)-(x2, y2) shares with its neighbours
// (flags 1 = cut), rows and columns counted from 0; ends lifted at (x2, y1).
TES_EXPORT void TES_API CutEdges(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t unused, int32_t row,
                                 int32_t column, int32_t rows, int32_t columns, int32_t cutHorizontal,
                                 int32_t cutVertical);

// Moves to the strip's end and advances the media (DEV_tile_plotter) by
// (end X + x extra + advance extra − x) × resolution / 1000 plotter units;
// with [setup] "YMOVE AFTER TILING" 1 also a lifted Y move of the strip's Y
// distance.
TES_EXPORT void TES_API MovetoBotAndTile(const int32_t* strip, int32_t x, int32_t y, int32_t xExtra,
                                         int32_t unused1, int32_t unused2, int32_t resolution, int32_t offsetX,
                                         int32_t offsetY, int32_t advanceExtra);

// A lifted move back by the strip's Y distance, then the position is 0, 0.
TES_EXPORT void TES_API MoveToBottom(const int32_t* strip);

// Adds (dx, dy, dz) plotter units to the NC position.
TES_EXPORT void TES_API SetPlotPoint(double dx, double dy, double dz);

// Converts the tile size record (X, Y, Z sizes in mils, in/out) to plotter
// units and hands it to the driver's _TileSize@4 slot; a non-zero result
// brings the slot's values back into the record. Returns the slot's result
// (0 for the generic driver).
TES_EXPORT int TES_API DEV_TileSize(int32_t* sizes);

// Media advance between strips (plotter units) through the _tile_plotter@4
// slot, after the pending pen-up move. Returns the slot's result.
TES_EXPORT int TES_API DEV_tile_plotter(int32_t advance);

// Test tile (feed) through the _test_tile@4 slot. Returns the slot's result.
TES_EXPORT int TES_API DEV_test_tile(int32_t value);

// Sends the MoveToTile template with a and b: 0 when sent, 1 when the device
// has no MoveToTile template.
TES_EXPORT int TES_API DEV_MoveToTile(int32_t a, int32_t b);

// 1 when the loaded device advances its media between tiles, else 0.
TES_EXPORT int TES_API TesHasMediaAdvance(void);

// ---- The tile information block

// Allocates the block through the host's SafeMalloc (an existing block is
// kept) and fills it with zeros. Returns 0.
TES_EXPORT int TES_API InitTileInfoData(void);

// Releases the block with SafeFree and forgets it.
TES_EXPORT void TES_API FreeTileInfoData(void);

// Copies the whole block to `destination` (4136 bytes); nothing without a block.
TES_EXPORT void TES_API GetTileInfo(void* destination);

// Copies `source` (4136 bytes) into the block; nothing without a block.
TES_EXPORT void TES_API SetTileInfo(const void* source);

// ---- Interrogation and digitizing

// What an answer is scanned into: the position kinds fill four 32-bit
// integers, the others scan their one conversion into a buffer of
// kInterrogateTextBytes bytes (a text is cut to 127 characters and
// terminated; an integer takes 4 bytes, %f 4, %lf 8).
inline constexpr std::size_t kInterrogateIntegers = 4;
inline constexpr std::size_t kInterrogateTextBytes = 128;

// Interrogation kinds and the result each leaves in the caller's buffer.
inline constexpr int32_t kInterrogateHardClip = 1;  // "HardClip": four int32
inline constexpr int32_t kInterrogatePosition = 2;  // "CurrentPos" after "Digitize": four int32
inline constexpr int32_t kInterrogateId = 3;        // "PlotterId": one conversion
inline constexpr int32_t kInterrogateError = 5;     // "Error": one conversion
inline constexpr int32_t kInterrogateFactors = 7;   // "Factors": four int32
inline constexpr int32_t kInterrogateModel = 8;     // "Model": one conversion

// The caller's buffer: kinds 1, 2 and 7 fill kInterrogateIntegers int32
// (16 bytes); kinds 3, 5 and 8 scan their one conversion into a buffer of
// kInterrogateTextBytes bytes.
inline constexpr std::size_t kInterrogateResultBytes = kInterrogateTextBytes;  // enough for every kind

// Asks the device on port_id (a COM port id 0-3) the question of `kind`
// through the _Interrogate@12 slot, loading the driver first when the slot
// is empty. Returns the slot's result (the number of values parsed for the
// generic driver), 0 when no slot can be bound. Blocks while the device
// answers (bounded by the entry's time-outs).
TES_EXPORT int TES_API DEV_Interrogate(int32_t port_id, int32_t kind, void* buffer);

// What the first conversion of the response format of [Interrogation] key
// stores, for programs that show an answer: 0 a 32-bit integer, 1 a float,
// 2 a double, 3 characters or a text (also when the format has none).
TES_EXPORT int TES_API TesInterrogationAnswerType(const char* key);

// ---- Interrogating the device outside a job

// Asks the device on port index 0-3 (COM1-COM4; a negative index: the
// channel's) the question `code` of DEV_Interrogate (jobcontrol/
// interrogation.h) into buffer. Another port index is named in a box and
// tried all the same. Returns DEV_Interrogate's result, 0 when no port
// could be opened. Blocks while the device answers.
TES_EXPORT int TES_API GetPlotterData(int32_t port_index, int32_t code, void* buffer);
