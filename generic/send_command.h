// The one path from a command text to the output channel: the line-number
// label of the PreLine template, the "~" markers, and the Term template.
#pragma once

#include <cstddef>

#include "tesout/tes_api.h"
#include "tesout/driver.h"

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

int AdjustCmdAlloc(char* text, std::size_t capacity);

int AdjustPrelineAlloc(char* label, int n, std::size_t capacity);
