// Checking a device's command templates against the checked formatter
// before a job: which conversions of a template would produce nothing (a
// "%n", a "%s" given a number, a conversion with no value left, a malformed
// one) with the values the driver expands that template with.
//
// "%N" references to move-control variables (a '%' and digits that no
// conversion character follows) are not conversions and are never faults.
#pragma once

#include <cstddef>
#include <string>

// The fault of one template, or none.
struct TemplateFault {
  bool found = false;
  bool dropsOutput = false;  // a conversion produces nothing (an error, not a notice)
  std::size_t offset = 0;    // where the conversion begins in the text as stored
  std::string what;          // the formatter's words for it
};

// Whether `key` (a [Generic] or tool section key, any case) is a command
// template that the driver expands with values, so its conversions matter.
// Templates sent as stored (AbsMove, RelMove, CurveMode, LineMode, Mode3d,
// Mode2d, ToolInit, Term, CancelEndJob) have no conversions to check.
bool IsExpandedTemplate(const char* key);

// Checks the template `text` (escapes decoded) of `key` with the values the
// driver gives it; `divisor` is [Setup] "Divisor" (1 expands the text as it
// stands). A key that is not an expanded template has no fault.
TemplateFault CheckTemplate(const char* key, const char* text, int divisor);

// Checks the command of a move-control variable definition (the fifth field
// of [MoveControl] "V1"…"V12", escapes decoded) as it is sent with its value.
TemplateFault CheckVariableDefinition(const char* definition);
