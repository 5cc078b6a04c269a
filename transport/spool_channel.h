// The output channel's spool branches: opening a spooled job (the spooler,
// the spool directory, the header's port text and plotter name, the spool
// file), writing its data, and closing it.
#pragma once

#include <cstddef>

#include "tesout/win_types.h"
#include "tesout/output_job.h"

namespace transport {

// Opens the spool destination of the channel's spool mode: mode 1 needs the
// local spooler (else "Unable to load spooler.exe", stop icon, and 0);
// modes 2 and above spool into [Port Setup] "RemoteSpool". Fills the job
// record's port text (the port's mode text, or for a file port the start of
// the name the CUT_FILE_NAME dialog chose; a cancelled dialog gives 0),
// plotter name and spool record mode (2), creates the spool file and writes
// [Port Setup] "CommFunction" as a control record. Returns 1, or 0.
int OpenSpoolDestination(HWND owner, OutputJobRecord& job);

// Writes output data to the spool file; a short write shows "Error writing
// to spool file. Disk may be full." (stop icon, the channel's owner) and
// sets the abort flag. Returns the bytes written.
std::size_t SendToSpool(const char* data, std::size_t count);

// Closes the spool file; when its last bytes could not be written, shows
// the spool write error and sets the abort flag.
void CloseSpoolDestination();

}  // namespace transport
