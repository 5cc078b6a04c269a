#include "apps/spooler/spooler.h"

#include <dirent.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "apps/spooler/body_decoder.h"
#include "apps/spooler/job_port.h"
#include "apps/spooler/spool_job.h"
#include "transport/spool_directory.h"
#include "transport/spool_job_state.h"
#include "transport/spool_name.h"
#include "transport/spool_queue.h"

namespace {

constexpr int kRescanMs = 1000;
// The records of jobs that ended are kept this long, and looked at this often.
constexpr auto kRecordsKept = std::chrono::hours(24 * 7);
constexpr auto kPruneEvery = std::chrono::hours(1);
constexpr const char* kFailedSuffix = transport::kSpoolFailedSuffix;
constexpr const char* kBrokenSuffix = transport::kSpoolBrokenSuffix;
const std::string kBrokenReason = "its writer ended without completing it";

// Owns the open job, and with it any claim, until the scan is dropped; dir is where an output file
// of the job goes.
struct Found {
  std::unique_ptr<SpoolJob> job;
  std::string dir;
};

// What one look at the directories found.
struct Scan {
  std::vector<Found> completed, streaming;
  int waiting = 0;  // files still locked by their writers
};

// Without a slash rfind gives npos, and npos + 1 is 0, so the whole path is returned.
std::string FileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Moves a spool file aside as path + suffix, or path + ".N" + suffix when that
// name is taken: a later job may have been given the same spool name, and
// its file must not replace the one set aside before it.
void MoveAside(const std::string& path, const char* suffix, SpoolerLog& log) {
  for (int n = 0; n < 1000; ++n) {
    std::string target = n == 0 ? path + suffix : path + "." + std::to_string(n) + suffix;
    // link fails with EEXIST when the target exists, where rename would replace it, so testing and
    // taking the name are one step.
    if (::link(path.c_str(), target.c_str()) == 0) {
      ::unlink(path.c_str());
      return;
    }
    if (errno == EEXIST) continue;
    // Without hard links: rename, when the name is free.
    if (::access(target.c_str(), F_OK) == 0) continue;
    if (std::rename(path.c_str(), target.c_str()) == 0) return;
    break;
  }
  log.Line(path + ": cannot be moved aside");
}

class Spooler {
 public:
  Spooler(const SpoolerOptions& options, SpoolerLog& log, const std::atomic<bool>& stop)
      : options_(options), log_(log), stop_(stop) {}
  int Run();
  bool went_idle() const { return went_idle_; }

 private:
  Scan Look();
  void Classify(const std::string& dir, const std::string& path, Scan* scan);
  void Record(const SpoolJob& job, const char* state, const std::string& reason, int64_t sent);
  void Fail(SpoolJob& job, const char* suffix, const std::string& reason, int64_t sent, double seconds);
  // Sends a job; false (nothing done) when another spooler holds it.
  bool Send(Found& found);
  // Sends the first job of the scan that this spooler can claim; false when none.
  bool SendFirst(Scan& scan);
  void WaitForChange();
  void PruneRecords();

  const SpoolerOptions& options_;
  SpoolerLog& log_;
  const std::atomic<bool>& stop_;
  int watch_ = -1;
  bool went_idle_ = false;
  // False for a spool directory others may write to (logged once while it stays so).
  bool Private(const std::string& dir);

  std::set<std::string> skipped_;  // paths already logged as skipped
  std::set<std::string> shared_;   // spool directories logged as not private
};

bool Spooler::Private(const std::string& dir) {
  if (access(dir.c_str(), F_OK) != 0) return false;  // not there (yet)
  const std::string fault = transport::SpoolDirectoryFault(dir, false);
  if (fault.empty()) {
    shared_.erase(dir);
    return true;
  }
  if (shared_.insert(dir).second) log_.Line(dir + ": " + fault + "; its spool files are not sent");
  return false;
}

void Spooler::Classify(const std::string& dir, const std::string& path, Scan* scan) {
  std::string skipped;
  std::unique_ptr<SpoolJob> job = SpoolJob::Open(path, &skipped);
  if (job == nullptr) {
    // Gone, or no file to send: the latter is logged once.
    if (!skipped.empty() && skipped_.insert(path).second) log_.Line(path + ": " + skipped);
    return;
  }
  switch (job->Inspect()) {
    case SpoolFileState::kLocked:
      ++scan->waiting;
      return;
    case SpoolFileState::kBroken:
      // Another spooler may be sending it, or may have just moved it aside.
      if (!job->Claim() || job->Inspect() != SpoolFileState::kBroken) return;
      Fail(*job, kBrokenSuffix, kBrokenReason, 0, 0.0);
      return;
    case SpoolFileState::kCompleted:
      scan->completed.push_back(Found{std::move(job), dir});
      return;
    case SpoolFileState::kStreaming:
      scan->streaming.push_back(Found{std::move(job), dir});
      return;
  }
}

Scan Spooler::Look() {
  Scan scan;
  for (const std::string& dir : options_.spool_dirs) {
    if (!Private(dir)) continue;
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) continue;
    std::vector<std::string> names;
    while (struct dirent* entry = readdir(d)) {
      if (transport::IsSpoolFileName(entry->d_name)) names.push_back(entry->d_name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) Classify(dir, dir + "/" + name, &scan);
  }
  std::sort(scan.completed.begin(), scan.completed.end(), [](const Found& a, const Found& b) {
    return a.job->header().completed_ns < b.job->header().completed_ns;
  });
  std::sort(scan.streaming.begin(), scan.streaming.end(),
            [](const Found& a, const Found& b) { return a.job->changed_ns() < b.job->changed_ns(); });
  return scan;
}

// The job's state record beside its spool file; a record that cannot be
// written is logged, and the job goes on.
void Spooler::Record(const SpoolJob& job, const char* state, const std::string& reason, int64_t sent) {
  transport::SpoolJobState record;
  record.state = state;
  record.reason = reason;
  record.port_text = job.header().port_text;
  record.plotter_name = job.header().plotter_name;
  record.document_path = job.header().document_path;
  record.body_bytes = job.header().completed ? static_cast<int64_t>(job.header().body_bytes) : 0;
  record.sent_bytes = sent;
  record.spooler_pid = getpid();
  std::string error;
  if (!transport::WriteSpoolJobState(job.path(), record, &error)) log_.Line(error);
}

// The end of a job that did not go out: logged, recorded, its file set aside.
void Spooler::Fail(SpoolJob& job, const char* suffix, const std::string& reason, int64_t sent, double seconds) {
  const bool broken = std::strcmp(suffix, kBrokenSuffix) == 0;
  log_.Job(FileName(job.path()), job.header().port_text, sent, seconds, (broken ? "broken: " : "failed: ") + reason);
  Record(job, transport::kJobFailed, reason, sent);
  MoveAside(job.path(), suffix, log_);
}

bool Spooler::Send(Found& found) {
  SpoolJob& job = *found.job;
  if (!job.Claim()) return false;
  const auto started = std::chrono::steady_clock::now();
  auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
  const std::string name = FileName(job.path());
  const transport::SpoolHeader header = job.header();
  Record(job, transport::kJobSending, "", 0);
  JobPort port;
  port.set_stop(&stop_);
  // A job cancelled while it goes out loses its file: it stops between two writes.
  port.set_cancelled([&job] { return job.Removed(); });
  std::string error;
  if (!port.Open(header, found.dir, &error)) {
    Fail(job, kFailedSuffix, error, 0, seconds());
    return true;
  }
  BodyDecoder decoder(
      header.record_mode == 2, [&](const char* data, std::size_t n) { return port.Send(data, n); },
      [&](int code, int value) { return port.Control(code, value); });
  ReadOutcome outcome = job.ReadBody([&](const char* p, std::size_t n) { return decoder.Feed(p, n); }, stop_,
                                     [&](const std::string& line) { log_.Debug(line); });
  bool delivered = port.Close();
  if (job.Removed() && !(outcome == ReadOutcome::kDone && delivered)) {
    const std::string reason = "cancelled after " + std::to_string(port.bytes()) + " bytes";
    log_.Job(name, header.port_text, port.bytes(), seconds(), reason);
    Record(job, transport::kJobFailed, reason, port.bytes());
    return true;
  }
  switch (outcome) {
    case ReadOutcome::kDone:
      if (delivered) {
        // The record first: while it stands, no new job takes the name.
        Record(job, transport::kJobSent, "", port.bytes());
        unlink(job.path().c_str());
        log_.Job(name, header.port_text, port.bytes(), seconds(), "sent");
      } else {
        Fail(job, kFailedSuffix, port.Failure(), port.bytes(), seconds());
      }
      break;
    case ReadOutcome::kBroken:
      Fail(job, kBrokenSuffix, kBrokenReason, port.bytes(), seconds());
      break;
    case ReadOutcome::kStopped:
      log_.Job(name, header.port_text, port.bytes(), seconds(), "stopped: it goes out again from its start");
      Record(job, transport::kJobWaiting, "", 0);
      break;
    case ReadOutcome::kRefused:
      Fail(job, kFailedSuffix, port.Failure(), port.bytes(), seconds());
      break;
  }
  return true;
}

bool Spooler::SendFirst(Scan& scan) {
  // A completed job never waits for its writer, so a slow writer does not hold up jobs that are
  // ready.
  for (std::vector<Found>* list : {&scan.completed, &scan.streaming}) {
    for (Found& found : *list) {
      if (Send(found)) return true;
    }
  }
  return false;
}

void Spooler::PruneRecords() {
  const int64_t before =
      transport::SpoolClockNs() - std::chrono::duration_cast<std::chrono::nanoseconds>(kRecordsKept).count();
  for (const std::string& dir : options_.spool_dirs) {
    if (!Private(dir)) continue;
    int removed = transport::PruneSpoolRecords(dir, before);
    if (removed > 0) log_.Line(dir + ": " + std::to_string(removed) + " records of jobs that ended a week ago removed");
  }
}

void Spooler::WaitForChange() {
  if (watch_ < 0) {
    // With no descriptors poll is a plain timer; here and below a signal ends it early, so a stop
    // is noticed before the time is up.
    poll(nullptr, 0, kRescanMs);
    return;
  }
  struct pollfd p = {watch_, POLLIN, 0};
  if (poll(&p, 1, kRescanMs) > 0) {
    char events[4096];
    // The events only wake the loop, as Look reads everything anyway. They are drained so that the
    // next poll does not return at once, and the non-blocking descriptor ends the loop when none
    // are left.
    while (read(watch_, events, sizeof events) > 0) {
    }
  }
}

int Spooler::Run() {
  watch_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  int watched = 0;
  for (const std::string& dir : options_.spool_dirs) {
    if (watch_ >= 0 && inotify_add_watch(watch_, dir.c_str(), IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE) >= 0) {
      ++watched;
    } else if (access(dir.c_str(), R_OK | X_OK) == 0) {
      ++watched;  // rescanned only
    } else {
      log_.Line(dir + ": cannot be watched: " + std::strerror(errno));
    }
  }
  if (watched == 0) return 1;
  using Clock = std::chrono::steady_clock;
  Clock::time_point busy = Clock::now();  // the last job sent, or the start
  Clock::time_point pruned = Clock::now() - kPruneEvery;
  while (!stop_.load()) {
    if (Clock::now() - pruned >= kPruneEvery) {
      PruneRecords();
      pruned = Clock::now();
    }
    Scan scan = Look();
    if (SendFirst(scan)) {
      busy = Clock::now();
      continue;
    }
    // Files other spoolers are sending are theirs to finish.
    if (options_.once && scan.waiting == 0) break;
    if (scan.waiting != 0) busy = Clock::now();  // a writer is at work: its job comes soon
    if (options_.idle_exit_s > 0 && Clock::now() - busy >= std::chrono::seconds(options_.idle_exit_s)) {
      log_.Line("nothing to send for " + std::to_string(options_.idle_exit_s) + " s: the spooler ends");
      went_idle_ = true;
      break;
    }
    if (access(options_.base_dir.c_str(), X_OK) != 0) {
      log_.Line(options_.base_dir + ": the base directory is gone");
      break;
    }
    WaitForChange();
  }
  if (watch_ >= 0) close(watch_);
  return 0;
}

}  // namespace

int RunSpooler(const SpoolerOptions& options, SpoolerLog& log, const std::atomic<bool>& stop, bool* went_idle) {
  Spooler spooler(options, log, stop);
  int status = spooler.Run();
  if (went_idle != nullptr) *went_idle = spooler.went_idle();
  return status;
}
