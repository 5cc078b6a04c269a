// Checking a device's command templates against the checked formatter
// before a job: which conversions of a template would produce nothing (a
// "%n", a "%s" given a number, a conversion with no value left, a malformed
// one, a positional "%2$") with the values the driver expands that template
// with, and templates whose expansion is longer than the driver's buffer
// for it (a width or precision of thousands), which lose their numbers.
//
// "%N" references to move-control variables (a '%' and digits that no
// conversion character follows) are not conversions; one that names a
// variable the device does not define is a fault.
#pragma once

#include <cstddef>
#include <string>

// The fault of one template, or none.
struct TemplateFault {
  bool found = false;
  bool dropsOutput = false;  // a conversion produces nothing (an error, not a notice)
  std::size_t offset = 0;    // where the conversion begins in the text as stored
  std::string what;          // the formatter's words for it
  bool saysWhatIsLost = false;  // what names the loss itself (not a conversion that produces nothing)
};

// The buffers the driver expands these templates in (terminator included).
inline constexpr std::size_t kSetPenCommandBytes = 20;    // SetPen
inline constexpr std::size_t kPauseCommandBytes = 1040;   // Pause and the pause keys

// Which move-control variables the device defines: bit N-1 for VN when
// [MoveControl] "VN" has a command.
using DefinedVariables = unsigned;
inline constexpr DefinedVariables kEveryVariable = 0xfffu;

// Whether `key` (a [Generic] or tool section key, any case) is a command
// template that the driver expands with values, so its conversions matter.
// Templates sent as stored (AbsMove, RelMove, CurveMode, LineMode, Mode3d,
// Mode2d, ToolInit, Term, CancelEndJob) have no conversions to check.
bool IsExpandedTemplate(const char* key);

// Checks the template `text` (escapes decoded) of `key` with the values the
// driver gives it; `divisor` is [Setup] "Divisor" (1 expands the text as it
// stands); `variables` the variables "%N" references may name. A key that
// is not an expanded template has no fault.
TemplateFault CheckTemplate(const char* key, const char* text, int divisor,
                            DefinedVariables variables = kEveryVariable);

// Checks the command of a move-control variable definition (the fifth field
// of [MoveControl] "V1"…"V12", escapes decoded) as it is sent with its value.
TemplateFault CheckVariableDefinition(const char* definition);

// Whether a definition of [MoveControl] "VN" (escapes decoded) gives the
// variable a command.
bool DefinesVariableCommand(const char* definition);
