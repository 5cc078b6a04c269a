// The steps of SendOutput (transport/output_channel.h) that deliver bytes
// to a destination and account for them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace transport {

// Writes count bytes to the channel's output file or DOS device in one
// piece. A short write shows "Error writing to file..." owned by the
// channel's owner and sets the abort flag. Returns the bytes written.
// Writes to a disk file are buffered (transport/file_buffer.h); a short
// write of the buffer is reported for the string that filled it, with its
// errno in *error.
std::size_t WriteToOutputFile(const char* data, std::size_t count, int* error);

// The "Error writing to file..." box of the channel's owner; sets the abort flag.
void ReportOutputFileError();

// Waits while the abort dialog's Pause holds the output, pumping messages.
// Returns the abort flag (0 to go on).
int WaitWhilePaused();

// Adds delivered bytes to the byte counter; past the next progress mark the
// abort dialog (when one exists) gets the progress message. Returns the
// message's result when one was sent, else the byte counter.
int CountProgress(std::size_t delivered, uintptr_t status_word);

}  // namespace transport
