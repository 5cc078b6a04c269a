// The steps of SendOutput (transport/output_channel.h) that deliver bytes
// to a destination and account for them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace transport {

// Writes count bytes to the channel's output file or DOS device in one
// piece. A short write shows "Error writing to file..." owned by the
// channel's owner and sets the abort flag. Returns the bytes written.
// Writes to a disk file are buffered (transport/file_buffer.h); a short
// write of the buffer is reported for the string that filled it, with its
// errno in *error.
std::size_t WriteToOutputFile(const char* data, std::size_t count, int* error);

// The "Error writing to file..." box of the channel's owner, once a job;
// sets the abort flag and keeps "<destination>: error writing output:
// <errno's text>" for the job's last line (error_number 0: EIO; an empty
// destination: the channel's now).
void ReportOutputFileError(int error_number, const std::string& destination = "");

// Where the open channel's output goes, in words for the user (as
// TesOutputDestination gives it).
std::string ChannelDestination();

// That text since the job's StartPrinter, "" when no write failed.
const std::string& OutputWriteFailure();
void ForgetOutputWriteFailure();

// Waits while the abort dialog's Pause holds the output, pumping messages.
// Returns the abort flag (0 to go on).
int WaitWhilePaused();

// Adds delivered bytes to the byte counter; past the next progress mark the
// abort dialog (when one exists) gets the progress message. Returns the
// message's result when one was sent, else the byte counter.
int CountProgress(std::size_t delivered, uintptr_t status_word);

}  // namespace transport
