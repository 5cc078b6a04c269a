// The spool file of a spooled job: created with a unique "SPLxxxx.TMP" name
// in the spool directory, opened for writing while others may read it, and
// written under a 5120-byte write lock that slides along with the end of
// the file (or stays on the first 5120 bytes when the job record asks the
// spooler to wait for the whole file). Closing it sets the header's
// completion mark before the lock is released, so a reader tells a finished
// file from one whose writer died.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "tesout/output_job.h"

namespace transport {

struct SpoolState {
  int file = -1;                // descriptor of the open spool file, -1 when none
  std::string path;             // its path, empty when none
  std::string last_job;         // the spool file of the last job, kept after it closes ("" none)
  pid_t spooler = 0;            // the local spooler found or started, 0 when none
  int64_t bytes_written = 0;    // bytes in the file, header included
  int64_t lock_start = 0;       // offset of the 5120-byte write lock
  bool sliding_lock = true;     // the lock follows the end of the file
  int32_t record_mode = 0;      // 2: carets escaped, control records written
  bool write_failed = false;    // a write fell short: the file is never marked complete
  std::string pending;          // bytes not yet written to the file (at most kSpoolBufferBytes)
};

// Bytes the writer gathers before one system write: few enough that a job
// a few times the lock's length is readable while it is written.
inline constexpr std::size_t kSpoolBufferBytes = 16384;

// The module-wide spool state.
SpoolState& Spool();

// Creates the spool file for a job and writes its header. Failing to create
// it shows the system's error text (no owner, the application's name as
// caption) and returns 0, leaving no file open, so the job's first send
// fails; 0 too when the header's first field cannot be written. With an
// empty spool directory the file goes to the local spool directory
// (transport/spool_directory.h; created when missing, refused with a box
// when it is not private) and the local spooler is found or started.
// Returns 1 on success.
int OpenSpoolFile(const OutputJobRecord& job);

// Adds count bytes at the end of the file: they are gathered and written
// in one system write once kSpoolBufferBytes are waiting, at a control
// record and when the file closes; after each system write the lock slides
// when more than 5120 bytes lie beyond its start. Returns count, or 0 when
// no file is open; a system write that falls short sets write_failed.
std::size_t WriteSpool(const void* bytes, std::size_t count);
// Writes the gathered bytes now. False when the write fell short (or
// failed before).
bool FlushSpool();

// Writes output data: with record mode 2 every caret goes out as the
// record "^", "^", the byte after it (0 after the last byte). Returns the
// bytes written to the file; less than count, or write_failed set, is a
// write error.
std::size_t WriteSpoolData(const char* data, std::size_t count);

// The control record of ControlChar while spooling (record mode 2 only):
// "^", the code, the value, each taken as a byte; the bytes gathered so
// far are written with it, so a spooler can send everything up to a pause.
// Returns 0.
int WriteSpoolControl(int code, int value);

// Writes the gathered bytes, sets the completion mark (unless a write fell
// short), releases the lock and closes the file; forgets the spooler.
// Returns 1, or 0 when the last write fell short.
int CloseSpoolFile();

}  // namespace transport
