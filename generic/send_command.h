// The one path from a command text to the output channel: the line-number
// label of the PreLine template, the "~" markers, and the Term template.
#pragma once

#include <cstddef>

#include "platform/tes_api.h"

// Longest command line with its terminator (characters, without the final 0).
inline constexpr std::size_t kCommandLimit = 1039;
// Longest line-number label (characters).
inline constexpr std::size_t kLabelLimit = 75;
// Highest line number a label gets: controllers read at most seven digits,
// so the numbering starts again at [Generic] "PrelineStart" after it.
inline constexpr long long kMostLineNumber = 9999999;

// The number of the n-th labelled line (from 1) of a job numbered from
// `start` in steps of `increment`, wrapping back to `start` (or to 1 for a
// start outside 0…kMostLineNumber) after kMostLineNumber; `start` for an
// increment below 1 or n below 1.
long long LineNumberAt(long long start, long long increment, long long n);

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

// Room before a command in SendCommandInPlace's buffer: the longest label.
inline constexpr std::size_t kLabelRoom = kLabelLimit;
// Bytes of a buffer for SendCommandInPlace.
inline constexpr std::size_t kInPlaceBuffer = kLabelRoom + kCommandLimit + 1;
// SendCommand of the command at buffer + kLabelRoom, `length` characters
// (up to the first NUL when one comes sooner), in a buffer of
// kInPlaceBuffer bytes: the label and the Term are put around it in place,
// so that a command expanded there is not copied again. The same bytes and
// result as SendCommand.
int SendCommandInPlace(char* buffer, std::size_t length);

// True while the last command sent left its line open (no Term yet).
bool CommandLineOpen();
// Ends a line left open with the Term, through an aborted channel too; for
// the end of a job whose line's rest never came.
void EndOpenCommandLine();

// Gives a stored command the form SendCommand would send, without a label,
// in place: the "~" markers handled, a trailing ";\r\n" not doubled when the
// Term is ";\r\n" too, the Term appended. Returns the new length + 1; 0 for
// an empty text or when no driver is loaded. The export assumes room for
// kCommandLimit characters and the terminator; the overload is cut to
// `capacity` bytes.
TES_EXPORT int TES_API AdjustCmdAlloc(char* text);
int AdjustCmdAlloc(char* text, std::size_t capacity);

// Renumbers a stored label for line n (from 1): the PreLine template
// expanded with [Generic] "PrelineStart" + (n - 1) x increment. An empty
// label stays empty; a label starting with "~", or any label when there is
// no PreLine template, is emptied. Returns the new length + 1 of a
// renumbered label, else 0 (also when no driver is loaded). The export
// writes at most the 10 bytes of an NC record's Label field; the overload
// up to `capacity` bytes.
TES_EXPORT int TES_API AdjustPrelineAlloc(char* label, int n);
int AdjustPrelineAlloc(char* label, int n, std::size_t capacity);
