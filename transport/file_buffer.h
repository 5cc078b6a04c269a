// Output to a disk file goes out in blocks: no machine waits on a disk file
// line by line, and one write per line costs more than building the line.
// Devices and FIFOs named as the output file are still written at once.
#pragma once

#include <cstddef>

namespace transport {

// Starts buffering the writes to fd when it is a regular file (else the
// writes stay direct).
void StartFileBuffer(int fd);

// True when writes to fd are buffered.
bool FileBufferActive(int fd);

// Appends to the buffer, writing it out when full. Returns count, or less
// when a write of the buffer came up short (the rest is dropped).
std::size_t BufferedWrite(int fd, const char* data, std::size_t count);

// Writes what is buffered. False when the write came up short.
bool FlushFileBuffer();

// Writes what is buffered and stops buffering. False when the write came up short.
bool EndFileBuffer();

}  // namespace transport
