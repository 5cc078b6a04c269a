// The output file of port index 6: chosen from the device ini's [Port
// Setup] "Path", "File Name" and "Extension" and [Setup] "SkipFileDialog",
// through the Save As dialog or the CUT_FILE_NAME dialog, confirmed, and
// created as the channel's file handle: a temporary file beside the chosen
// one, renamed over it when the job ends well (transport/job_output_file.h).
#pragma once

#include <string>

#include "tesout/win_types.h"
#include "tesout/output_job.h"

namespace transport {

// Chooses and creates the output file for the job. False when a dialog was
// cancelled or overwriting was refused (nothing is open then). A file that
// cannot be created is not reported here: the channel's file handle stays
// -1 and the first write reports it.
bool OpenOutputFile(HWND owner, const OutputJobRecord& job);

// Asks "File exists, overwrite?" for an existing disk file when skip < 2
// (Cancel: 0), then tests that the file can be written, without emptying
// an existing one, showing "Error opening disk file!" when it cannot.
// Returns 1 in every case but Cancel.
int ConfirmOutputFile(HWND owner, int skip, const std::string& path);

// The Save As filter for an extension ("" for none): pairs of name and
// pattern separated by zero bytes, ending with the translated all-files
// pair and an empty name.
std::string BuildFilterList(const std::string& extension);

// Appends "." and the extension to a chosen path when none of its last
// (extension length + 1) characters is a ".", or when the path is not
// longer than the extension. An empty extension leaves the path.
std::string AppendMissingExtension(std::string path, const std::string& extension);

}  // namespace transport
