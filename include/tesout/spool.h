// The spooled jobs as a host shows them: the local spool directory, the jobs
// of a spool directory with their state and the reason of a failure,
// cancelling and retrying one, and the live spooler of a base. Every export
// is declared once, here; the library's own headers include this one.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"

// One job for a caller of the exports; the texts live until the callback returns.
struct TesSpoolJobInfo {
  const char* name;      // "SPL1A2B.TMP"
  const char* dir;       // its spool directory
  const char* state;     // "waiting", "sending", "sent" or "failed"
  const char* reason;    // why it failed; "" otherwise
  const char* port;      // the port text of its header ("COM1:9600,n,8,1")
  const char* plotter;   // plotter name
  const char* document;  // document path
  int64_t bytes;         // the job's bytes (0: not known while it is written)
  int64_t sent_bytes;    // bytes delivered to its port
  int64_t changed_ns;    // the last change, ns since the epoch
};

// Calls job(info, context) for the jobs of dir (name null: all, oldest
// change first; else only that one); a callback returning 0 stops. Returns
// the number of jobs reported, -1 when dir cannot be read.
TES_EXPORT int TES_API TesSpoolJobs(const char* dir, const char* name, int (*job)(const TesSpoolJobInfo* info, void* context),
                                    void* context);
// Cancels job name of dir: 1 cancelled (it was waiting), 2 it was being
// sent and its spooler stops, 3 a failed job removed; 0 with the reason in
// error (size bytes, cut).
TES_EXPORT int TES_API TesSpoolCancel(const char* dir, const char* name, char* error, int size);
// Sends failed job name of dir again: 1, or 0 with the reason in error.
TES_EXPORT int TES_API TesSpoolRetry(const char* dir, const char* name, char* error, int size);
// The spool file of this process's last spooled job into buffer (size
// bytes, cut); returns its length, 0 when no job was spooled.
TES_EXPORT int TES_API TesSpoolLastFile(char* buffer, int size);
// The local spool directory, where spool mode 1 spools, into buffer;
// returns its length.
TES_EXPORT int TES_API TesSpoolDirectory(char* buffer, int size);
// The pid of the live spooler of base_dir (its pid file), 0 when none runs.
TES_EXPORT int TES_API TesSpoolerPid(const char* base_dir);
