// Turning the values of the editing dialogs into NC command records: the
// values are the numbers the device's command shows (DEV_ReplaceLine and
// DEV_ReplaceArc turn them into plotter coordinates). A value that would
// not fit the coordinates a store holds, a command text that does not fit
// the record, and a sweep that is no arc are refused, never written.
#pragma once

#include <cstddef>
#include <string>

#include "tesout/nc_record.h"

// The command types of the Add Command dialog, in list order.
enum NewCommandType : int {
  kNewNoneChosen = -1,
  kNewUserDefined = 0,
  kNewLineTo = 1,
  kNewArcTo = 2,
  kNewLine3dTo = 3,
};

// What the user typed into Add Command.
struct NewCommandValues {
  int type = kNewNoneChosen;  // NewCommandType
  std::string text;      // User Defined
  double x = 0, y = 0, z = 0;  // device numbers
  double angle = 0;      // degrees
  bool pen_down = true;
};

// Why values were refused; which field the user has to change.
enum class ValueFault {
  kNone,
  kTextTooLong,
  kXOutOfRange,
  kYOutOfRange,
  kZOutOfRange,
  kNotAnArc,
  kNoTemplate,   // the device has no command for a line of this kind
};
struct ValueCheck {
  ValueFault fault = ValueFault::kNone;
  double limit = 0;      // range faults: the nearest value the field may hold
};

// The record to insert before record w of the open store: its kind, start
// point (the pen position before w), template or text, label (numbered
// when the device numbers its lines) and end point from the values.
ValueCheck BuildNewCommand(const NewCommandValues& values, std::size_t w, NcCommandRecord* record);

// The values the editing dialog of a line or arc record shows: the end
// point (or an arc's end point or centre, as the record gives it) as device
// numbers and Z to the decimals of the command's own numbers, the sweep in
// degrees to three decimals. False for
// a record that is neither a line nor an arc.
bool EditedValues(const NcCommandRecord& record, double* x, double* y, double* third);
// The record with the edited values in place (a line's end point; an end
// point arc's end point and sweep, its direction's kind and template when
// the direction changed; a centre arc's centre and sweep, its end point
// derived).
ValueCheck ApplyEditedValues(const NcCommandRecord& old, double x, double y, double third, NcCommandRecord* record);

// Which field of the dialogs a fault points at (0 none): the dialog ids
// for X, Y and the third field given.
int FaultField(ValueFault fault, int x_id, int y_id, int z_id, int angle_id, int text_id);
// The notice of a fault ("(*v*)" text).
const char* FaultNotice(ValueFault fault);
