// The jobs of a spool directory as a user sees them: each with its state
// (waiting, sending, sent, failed) and the reason of a failure, taken from
// what is there now: the spool file and its locks (the writer's, a
// spooler's claim), a file set aside as .failed or .broken, and the
// spooler's state record (spool_job_state.h). A waiting job can be
// cancelled, a failed one sent again. The tesout program's "spool"
// commands reach this through the exports (tesout/spool.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tesout/spool.h"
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
