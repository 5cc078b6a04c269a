// Output of the recorded commands: to an .nc file or to the machine, from
// a chosen line; from a line after the first the job's preamble is
// replayed first with its pen-up moves replaced by one move to where the
// chosen line starts.
#pragma once

#include <functional>
#include <string>

// The header replay for output from line `start` (nothing for start <= 0):
// each text goes to emit.
void ReplayHeader(long start, const std::function<void(const std::string&)>& emit);
// Calls emit with the header replay and every list line from start (0 when
// -1) to the end, exactly as the list shows them; stops before a line when
// stop (may be empty) says so. False when a record cannot be read.
bool EmitCommands(long start, const std::function<void(const std::string&)>& emit,
                  const std::function<bool()>& stop = {});

// Writes the output from `start` to path atomically: a temporary file
// beside it, flushed and renamed over it, so an existing file keeps its
// content until the new one is whole. False with *error when it fails
// (nothing changed then).
bool WriteCommandsFile(const std::string& path, long start, std::string* error);
// Asks for the file with the Save As dialog ("NC Files (*.nc)" appends
// ".nc" to a name without a dot) and writes it; "Writing Error" when that
// fails. False when cancelled or failed.
bool SaveCommandsToFile(long start);
// Sends the output from `start` to the machine through the output channel
// (StartPrinter, sendstr, EndPrinter), as a direct job goes. Stops after
// the current command when the job is aborted. `opened` (may be empty) is
// called once the channel is open. Returns EndPrinter's result (0 done),
// or -1 when the channel did not open.
int SendCommandsToMachine(long start, const std::function<void()>& opened = {});
