// File operations of the output channel on POSIX descriptors, with the
// open, create and write semantics the channel was designed around.
#pragma once

#include <cstddef>
#include <string>

namespace transport {

// Creates `path` anew for reading and writing, not shared: an existing file
// is emptied, but only once this descriptor holds the file's write lock, so
// a file that another open channel or manager holds is left alone. A device
// or FIFO is opened for writing as OpenDeviceFile does. Returns the
// descriptor, or -1 with errno.
int CreateFileAnew(const std::string& path);

// Opens an existing file or device for writing (a DOS device file): nothing
// is created, a FIFO without a reader fails at once (ENXIO) instead of
// blocking, and a regular file is emptied first so that no bytes of an
// earlier job are left behind the new ones. Returns the descriptor or -1.
int OpenDeviceFile(const std::string& path);

// Writes all count bytes, one call for the caller (retrying the system's
// partial writes and interruptions). Returns the bytes written: less than
// count when the disk is full, the file is too large or the descriptor is
// not open (-1).
std::size_t WriteAll(int fd, const void* data, std::size_t count);

// True when `path` names an existing regular (disk) file that can be opened
// for reading.
bool IsExistingDiskFile(const std::string& path);

// Closes a descriptor when it is valid; the caller forgets it.
void CloseFile(int fd);

// `dir` with a '/' added when it is not empty and does not end in one.
std::string WithSeparator(std::string dir);

// The part of `path` after its last '/' (the whole path when there is none).
std::string NamePart(const std::string& path);

}  // namespace transport
