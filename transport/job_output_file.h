// The output file of port index 6 is written under a temporary name beside
// the chosen one and renamed over it only when the job succeeded, so a full
// disk, a failed or cancelled job, or a process killed mid-way leaves the
// previous file as it was. A device or FIFO named as the output file is
// written directly: it has no previous contents to keep.
#pragma once

#include <string>

namespace transport {

// Opens the output file of a job for path. A device or FIFO is opened as
// OpenDeviceFile does. Otherwise a fresh file with a unique short name
// beside path (".tes" + 8 random lowercase letters or digits + ".tmp", made
// by the platform's replacement, platform/files/file_io.h, so no planted
// name or link is ever followed) becomes the job's pending file, with the
// mode of the file it will replace. An
// existing file that may not be written, or that another open channel holds
// locked, is refused as if the file could not be created. The temporary
// file is locked while the job runs; temporary files of those names in the
// directory that nobody holds and that are over a minute old were left by
// killed jobs and are removed. Returns the descriptor, or -1 with errno.
int OpenJobOutputFile(const std::string& path);

// Closes the job's output file fd. When fd is the pending file: keep → its
// bytes reach the disk and it is renamed over the chosen name; otherwise it
// is removed. False when keeping failed (the temporary file is removed then).
bool CloseJobOutputFile(int fd, bool keep);

// The name the job's output file fd will have once kept: the chosen file for
// the pending file, "" for any other descriptor.
std::string JobOutputFinalPath(int fd);

// Non-destructive creation test of path for the overwrite question: an
// existing file must open for writing (it is not emptied), a missing one
// must be creatable beside it (the test file is removed again).
bool CanCreateOutputFile(const std::string& path);

}  // namespace transport
