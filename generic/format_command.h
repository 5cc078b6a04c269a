// Expanding a command template with its values and sending it, followed by
// the commands of the move-control variables the template refers to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// Most characters of a template and of its expansion.
inline constexpr std::size_t kExpansionLimit = 999;

// Capture mode: while the command translation runs, FormatCommand writes its
// expansion into the template it was given instead of sending it.
void SetCaptureMode(bool on);
bool CaptureMode();

// Expands `templ` with `count` values (doubles in plotter units, scaled by
// the scaling rule, generic/template_scale.h) through the checked formatter
// and sends the line (SendCommand). After that, unless "Divisor" is 1, each
// "%N" reference after the last value conversion with N from 1 to 11 sends
// variable VN's command with its current value. Returns the send result; 0
// for an empty or null template. In capture mode nothing is sent and the
// const forms do nothing (they have no room to write).
int FormatCommand(const char* templ, std::initializer_list<double> values);
int FormatCommand(const char* templ, const double* values, int count);

// The capture-aware form: in capture mode the expansion replaces `templ`
// (cut to `capacity` bytes) and 1 is returned; otherwise as above.
int FormatCommand(char* templ, std::size_t capacity, std::initializer_list<double> values);
int FormatCommand(char* templ, std::size_t capacity, const double* values, int count);

// The job start's form: one text value (a path for "%s"), never scaled.
int FormatCommandText(const char* templ, const char* text);

// Sends a variable's command with its 32-bit value: unchanged without "%";
// the value as an integer for "%d" or "%u"; for «%.Nf» the value divided by
// 10 to the power N (a digit other than 1…6 counts as 1) as a double. Any
// other conversion gets the value as an integer (the checked formatter
// converts it for a floating conversion). Nothing for an empty command.
void SendVariableCommand(const char* command, int32_t value);
// The text SendVariableCommand sends for command and value (before the
// line end is added); "" for an empty command.
std::string VariableCommandText(const char* command, int32_t value);

// The value SendVariableCommand formats `command` with (see above).
struct FormatArg;
FormatArg VariableCommandValue(const char* command, int32_t value);
