// The jobs of a spool directory as a user sees them: each with its state
// (waiting, sending, sent, failed) and the reason of a failure, taken from
// what is there now: the spool file and its locks (the writer's, a
// spooler's claim), a file set aside as .failed or .broken, and the
// spooler's state record (spool_job_state.h). A waiting job can be
// cancelled, a failed one sent again. The tesout program's "spool"
// commands reach this through the exports at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tesout/tes_api.h"
#include "transport/spool_job_state.h"

namespace transport {

struct SpoolJobView {
  std::string name;     // the job's spool name, "SPL1A2B.TMP"
  std::string dir;      // the spool directory
  SpoolJobState state;  // state and reason as they stand now; changed_ns: the last change
};

// The jobs of dir, oldest change first. False when dir cannot be read.
bool ListSpoolJobs(const std::string& dir, std::vector<SpoolJobView>* jobs);
// One job of dir by its spool name; false when dir holds no such job.
bool LookAtSpoolJob(const std::string& dir, const std::string& name, SpoolJobView* job);

enum class CancelOutcome {
  kRefused,    // not cancelled: *error says why
  kCancelled,  // a waiting job: its file is gone, its record says "cancelled"
  kStopping,   // a job being sent: its file is gone, its spooler stops between two writes
  kRemoved,    // a failed job: its file and record are gone
};
CancelOutcome CancelSpoolJob(const std::string& dir, const std::string& name, std::string* error);
// Puts a failed job back (its .failed file under its spool name again), so
// the spooler sends it from its start. False with *error when it cannot.
bool RetrySpoolJob(const std::string& dir, const std::string& name, std::string* error);

// Removes the records of jobs that ended (sent, or failed with nothing
// left to retry) before before_ns, so their names come free again.
// Returns the number removed.
int PruneSpoolRecords(const std::string& dir, int64_t before_ns);

}  // namespace transport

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
