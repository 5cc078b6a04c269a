// Output of the recorded commands: to an .nc file or to the machine, from
// a chosen line; from a line after the first the machine state that line
// expects is rebuilt first (ncmanager/resume_plan.h).
#pragma once

#include <functional>
#include <string>

// Calls emit with every list line from start (0 when -1) to the end,
// exactly as the list shows them, after the preamble that resumes the job
// at that line (ncmanager/resume_plan.h) when start is a later line; stops
// before a line when stop (may be empty) says so. False with *error (may
// be null) when the job cannot resume there or a record cannot be read.
bool EmitCommands(long start, const std::function<void(const std::string&)>& emit,
                  const std::function<bool()>& stop = {}, std::string* error = nullptr);
// True when output from `start` can resume the job there; else false with
// *error saying why (nothing is sent or written then).
bool CheckResume(long start, std::string* error);

// Writes the output from `start` to path atomically: a temporary file
// beside it, flushed and renamed over it, so an existing file keeps its
// content until the new one is whole. False with *error when it fails
// (nothing changed then).
bool WriteCommandsFile(const std::string& path, long start, std::string* error);
// Asks for the file with the Save As dialog ("NC Files (*.nc)" appends
// ".nc" to a name without a dot) and writes it; "Writing Error" when that
// fails, a box saying why when the job cannot resume at `start`. False
// when cancelled or failed.
bool SaveCommandsToFile(long start);
// Sends the output from `start` to the machine through the output channel
// (StartPrinter, sendstr, EndPrinter), as a direct job goes. Stops after
// the current command when the job is aborted. `opened` (may be empty) is
// called once the channel is open. Returns EndPrinter's result (0 done),
// -1 when the channel did not open, -2 when the job cannot resume at
// `start` (a box says why; nothing sent).
int SendCommandsToMachine(long start, const std::function<void()>& opened = {});
