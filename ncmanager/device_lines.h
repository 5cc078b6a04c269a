// Device lines of a recording: what the device reads as one line may be
// recorded as several commands, a move and the variable commands that end
// its line (a feed word after a move). A command continues the line of
// the command before it when that one's text, as sent, does not end with
// the device's line end. Insertion points and the line output resumes
// from are whole device lines.
#pragma once

#include <cstddef>
#include <string>

#include "tesout/nc_record.h"

// The record's command text as it is sent (translated), without its label.
std::string SentText(const NcCommandRecord& record);
// True when the record's sent text ends the device's line (always, for a
// device without a line end).
bool EndsDeviceLine(const NcCommandRecord& record);
// The first record of the device line that holds record i of the open
// store (i itself when the record before it ends its line; 0 at most).
std::size_t DeviceLineStart(std::size_t i);
// A plain command that moved the device's Z: it records where Z was
// (StartZ) and where it went (EndZ).
bool IsZMove(const NcCommandRecord& record);
