// What a driver library calls back: the generic driver's default slots,
// commands sent through the generic path, the NC record functions, coordinate
// output and pounce. Every export is declared once, here; the library's own
// headers include this one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"
#include "tesout/arc_record.h"
#include "tesout/job_record.h"
#include "tesout/move_control.h"
#include "tesout/nc_record.h"

// ---- The default handlers of the driver slot table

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

// ---- The one path from a command text to the output channel

// Sends a command as one line: a "~" at its end is dropped and suppresses the
// Term; with a PreLine template a leading "~" is dropped and the line goes
// without a label, otherwise the label (PreLine expanded with the line
// counter, which then grows by the increment and starts again from the
// first number after kMostLineNumber) goes first, or into the
// current NC record in recording mode. Returns the result of the last
// sendstr, 0 for an empty or null text. Texts are cut to kCommandLimit.
// A command begun goes out whole even when the job is aborted meanwhile,
// as does a command that continues a line left open (a "~" at the end of
// the one before); while the abort flag is set, a command that would start
// a new line is dropped (the flag is returned).
TES_EXPORT int TES_API SendCommand(const char* text);

// Gives a stored command the form SendCommand would send, without a label,
// in place: the "~" markers handled, a trailing ";\r\n" not doubled when the
// Term is ";\r\n" too, the Term appended. Returns the new length + 1; 0 for
// an empty text or when no driver is loaded. The export assumes room for
// kCommandLimit characters and the terminator; the overload is cut to
// `capacity` bytes.
TES_EXPORT int TES_API AdjustCmdAlloc(char* text);

// Renumbers a stored label for line n (from 1): the PreLine template
// expanded with [Generic] "PrelineStart" + (n - 1) x increment. An empty
// label stays empty; a label starting with "~", or any label when there is
// no PreLine template, is emptied. Returns the new length + 1 of a
// renumbered label, else 0 (also when no driver is loaded). The export
// writes at most the 10 bytes of an NC record's Label field; the overload
// up to `capacity` bytes.
TES_EXPORT int TES_API AdjustPrelineAlloc(char* label, int n);

// ---- The escape syntax of stored texts (device ini templates, dialog texts)

// Decodes the escapes of a writable zero-terminated text in place; the text
// only gets shorter. "unknown" becomes empty. A backslash followed by any
// other character takes the next three characters (fewer at the end of the
// text) as a decimal number in the manner of atoi and stands for the
// character with its low 8 bits; a code of 0 ends the text there. Null is
// ignored.
TES_EXPORT void TES_API Backslash(char* text);

// ---- The NC record functions

// Kind -2: a 2-D line or move by (dx, dy, dz) plotter units; `fourth` goes to
// MoveValue (0 from the movement defaults); pen 0 up, 1 down.
TES_EXPORT int TES_API GenericLineTo(double dx, double dy, double dz, double fourth, int32_t pen,
                                     const char* templ, int32_t normalise);

// Kind -4: a 3-D line, PenState 2 whatever `ignored` holds.
TES_EXPORT int TES_API Generic3DLineTo(double dx, double dy, double dz, double fourth, int32_t ignored,
                                       const char* templ, int32_t normalise);

// Arc of `kind` (1 ArcCCW, 2 ArcCW, 3 AbsArc, 4 RelArc) from the arc sender's
// record: end, centre and midpoint offsets, the two words, the radius, and
// the sweep (degrees, converted to radians unless `radians` is set).
TES_EXPORT int TES_API GenericArcTo(const ArcRecord* arc, int32_t pen, const char* templ, int32_t radians,
                                    int32_t kind, int32_t normalise);
TES_EXPORT int TES_API GenericArcDblTo(const ArcRecordDbl* arc, int32_t pen, const char* templ, int32_t radians,
                                       int32_t kind, int32_t normalise);

// Kind -1: copies the 144-byte tool block into ToolBlock (null: nothing).
TES_EXPORT int TES_API GenericChangeTool(const void* tool, int32_t normalise);

// ---- Coordinate output

// Integer family: move to world (x, y) mils. Returns the result of the last
// movement primitive called (0 when none was called).
TES_EXPORT int TES_API sendxy(double x, double y, int32_t w, int32_t type);

// Double family: as sendxy without rounding; moves go to DEV_MovePlotterDbl.
TES_EXPORT int TES_API sendxyDbl(double x, double y, int32_t w, int32_t type);

// Works out W when CalculateW is on and moves with the device's family;
// a move of less than one unit with CalculateW on sends nothing and
// returns kNoDirection (−500).
TES_EXPORT int TES_API sendxyNoW(int32_t x, int32_t y, int32_t type);

// Integer family 3-D move to world (x, y, z) mils (DEV_Move3d).
TES_EXPORT int TES_API sendxyz(int32_t x, int32_t y, int32_t z);

// Double family 3-D move (DEV_Move3dDbl).
TES_EXPORT int TES_API sendxyzDbl(double x, double y, double z);

// ---- Pounce

// Integer family: one relative cut (plotter units) as dashes, through
// DEV_MovePlotterlong. Returns the last movement primitive's result.
TES_EXPORT int TES_API do_pounce(int32_t dx, int32_t dy, int32_t w);

// Double family: the same without truncation, through DEV_MovePlotterDbl.
TES_EXPORT int TES_API do_pounceDbl(double dx, double dy, int32_t w);
