#include "transport/spool_queue.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>

#include "base/copy_text.h"
#include "transport/spool_directory.h"
#include "transport/spool_file.h"
#include "transport/spool_header.h"
#include "transport/spool_lock.h"
#include "transport/spool_name.h"
#include "transport/spooler_finder.h"

namespace transport {
namespace {

std::string Join(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool IsRegularFile(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t ChangedNs(const struct stat& st) {
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// The spool file (or a file set aside) opened for looking: never through a
// link, never waiting on a FIFO. -1 when it is not a regular file.
int OpenForLooking(const std::string& path, int flags, struct stat* st) {
  int fd = open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  if (fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

// The header's texts into state; false when the header cannot be read yet.
bool ReadHeader(int fd, SpoolHeader* header) {
  unsigned char bytes[kSpoolHeaderSize];
  return pread(fd, bytes, sizeof bytes, 0) == static_cast<ssize_t>(sizeof bytes) &&
         ParseSpoolHeader(bytes, sizeof bytes, header);
}

void TakeHeader(const SpoolHeader& header, SpoolJobState* state) {
  state->port_text = header.port_text;
  state->plotter_name = header.plotter_name;
  state->document_path = header.document_path;
  if (header.completed) state->body_bytes = static_cast<int64_t>(header.body_bytes);
}

// A spool file that is there: sending while a spooler claims it, else waiting.
void LookAtSpoolFile(int fd, const struct stat& st, SpoolJobView* job) {
  SpoolJobState& s = job->state;
  const bool claimed = FindSpoolWriteLock(fd, kSpoolClaimAt) >= kSpoolClaimAt;
  const int64_t writer = FindSpoolWriteLock(fd, 0);
  SpoolHeader header;
  // The header can be read once the writer's lock has left it.
  if ((writer == kNoSpoolLock || writer >= static_cast<int64_t>(kSpoolHeaderSize) || claimed) && ReadHeader(fd, &header)) {
    TakeHeader(header, &s);
  }
  const bool recorded_sending = s.state == kJobSending;
  s.state = claimed ? kJobSending : kJobWaiting;
  s.reason = "";
  if (!claimed) {
    s.sent_bytes = 0;  // a job stopped midway goes out again from its start
    if (writer >= 0 && writer < kSpoolClaimAt) s.reason = "being written";
  }
  if (!recorded_sending || !claimed) s.changed_ns = ChangedNs(st);
}

// The file set aside for a job that failed; "" when there is none.
std::string SetAsidePath(const std::string& spool_path, bool* broken) {
  *broken = false;
  if (IsRegularFile(spool_path + kSpoolFailedSuffix)) return spool_path + kSpoolFailedSuffix;
  *broken = true;
  if (IsRegularFile(spool_path + kSpoolBrokenSuffix)) return spool_path + kSpoolBrokenSuffix;
  return "";
}

// The spool name a directory entry belongs to ("" none).
std::string JobNameOf(const std::string& entry) {
  if (IsSpoolFileName(entry)) return entry;
  for (const char* suffix : {kSpoolStateSuffix, kSpoolFailedSuffix, kSpoolBrokenSuffix}) {
    const std::size_t n = std::strlen(suffix);
    if (entry.size() > n && entry.compare(entry.size() - n, n, suffix) == 0) {
      std::string name = entry.substr(0, entry.size() - n);
      if (IsSpoolFileName(name)) return name;
    }
  }
  return "";
}


}  // namespace

bool LookAtSpoolJob(const std::string& dir, const std::string& name, SpoolJobView* job) {
  // A name from the command line names a file of dir itself, nothing below or beside it.
  if (!IsSpoolFileName(name) || name.find('/') != std::string::npos) return false;
  *job = SpoolJobView{name, dir, {}};
  const std::string path = Join(dir, name);
  const bool recorded = ReadSpoolJobState(path, &job->state);
  struct stat st;
  int fd = OpenForLooking(path, O_RDONLY, &st);
  if (fd >= 0) {
    LookAtSpoolFile(fd, st, job);
    close(fd);
    return true;
  }
  bool broken = false;
  const std::string aside = SetAsidePath(path, &broken);
  if (!aside.empty()) {
    SpoolJobState& s = job->state;
    if (s.state != kJobFailed) {
      s.state = kJobFailed;
      s.reason = broken ? "its writer ended without completing it" : "see the spooler's log";
    }
    if (!recorded && (fd = OpenForLooking(aside, O_RDONLY, &st)) >= 0) {
      SpoolHeader header;
      if (ReadHeader(fd, &header)) TakeHeader(header, &s);
      s.changed_ns = ChangedNs(st);
      close(fd);
    }
    return true;
  }
  if (!recorded) return false;
  SpoolJobState& s = job->state;
  if (s.state == kJobSending && s.spooler_pid > 0 && IsSpoolerProcess(static_cast<pid_t>(s.spooler_pid))) {
    s.reason = "cancelled: the spooler stops sending it";  // its spooler writes the end
  } else if (s.state != kJobSent && s.state != kJobFailed) {
    s.state = kJobFailed;
    s.reason = "its spool file is gone";
  }
  return true;
}

bool ListSpoolJobs(const std::string& dir, std::vector<SpoolJobView>* jobs) {
  jobs->clear();
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return false;
  std::set<std::string> names;
  while (struct dirent* entry = readdir(d)) {
    std::string name = JobNameOf(entry->d_name);
    if (!name.empty()) names.insert(name);
  }
  closedir(d);
  for (const std::string& name : names) {
    SpoolJobView job;
    if (LookAtSpoolJob(dir, name, &job)) jobs->push_back(job);
  }
  std::stable_sort(jobs->begin(), jobs->end(),
                   [](const SpoolJobView& a, const SpoolJobView& b) { return a.state.changed_ns < b.state.changed_ns; });
  return true;
}

int PruneSpoolRecords(const std::string& dir, int64_t before_ns) {
  std::vector<SpoolJobView> jobs;
  if (!ListSpoolJobs(dir, &jobs)) return 0;
  int removed = 0;
  for (const SpoolJobView& job : jobs) {
    const std::string path = Join(dir, job.name);
    bool broken = false;
    const bool ended = job.state.state == kJobSent ||
                       (job.state.state == kJobFailed && SetAsidePath(path, &broken).empty() && !IsRegularFile(path));
    if (ended && job.state.changed_ns < before_ns && unlink(SpoolStatePath(path).c_str()) == 0) ++removed;
  }
  return removed;
}

CancelOutcome CancelSpoolJob(const std::string& dir, const std::string& name, std::string* error) {
  SpoolJobView job;
  if (!LookAtSpoolJob(dir, name, &job)) {
    *error = "no job " + name + " in " + dir;
    return CancelOutcome::kRefused;
  }
  const std::string path = Join(dir, name);
  if (job.state.state == kJobSent) {
    *error = name + " was sent already";
    return CancelOutcome::kRefused;
  }
  if (job.state.state == kJobFailed) {
    bool broken = false;
    for (std::string aside = SetAsidePath(path, &broken); !aside.empty(); aside = SetAsidePath(path, &broken)) {
      if (unlink(aside.c_str()) != 0) break;
    }
    unlink(SpoolStatePath(path).c_str());
    return CancelOutcome::kRemoved;
  }
  struct stat st;
  int fd = OpenForLooking(path, O_RDWR, &st);
  if (fd < 0) {
    *error = job.state.state == kJobSending ? name + " was cancelled already: its spooler stops sending it"
                                            : path + ": " + std::strerror(errno);
    return CancelOutcome::kRefused;
  }
  // Holding the claim, no spooler takes the file: it is cancelled here.
  // Without it a spooler is sending it: the file goes, and the spooler,
  // which watches for that, stops and says so in the record.
  const bool claimed = LockSpoolRange(fd, kSpoolClaimAt, 1, true);
  struct stat named;
  if (stat(path.c_str(), &named) != 0 || named.st_ino != st.st_ino || named.st_dev != st.st_dev) {
    close(fd);
    *error = name + " changed meanwhile: look again";
    return CancelOutcome::kRefused;
  }
  if (claimed) {
    job.state.state = kJobFailed;
    job.state.reason = "cancelled";
    job.state.sent_bytes = 0;
    job.state.spooler_pid = 0;
    if (!WriteSpoolJobState(path, job.state, error)) {
      close(fd);
      return CancelOutcome::kRefused;
    }
  }
  const bool removed = unlink(path.c_str()) == 0;
  close(fd);
  if (!removed) {
    *error = path + ": " + std::strerror(errno);
    return CancelOutcome::kRefused;
  }
  return claimed ? CancelOutcome::kCancelled : CancelOutcome::kStopping;
}

bool RetrySpoolJob(const std::string& dir, const std::string& name, std::string* error) {
  SpoolJobView job;
  if (!LookAtSpoolJob(dir, name, &job)) {
    *error = "no job " + name + " in " + dir;
    return false;
  }
  const std::string path = Join(dir, name);
  if (job.state.state != kJobFailed) {
    *error = name + " is " + job.state.state + (job.state.state == kJobSent ? " already" : ": nothing to retry");
    return false;
  }
  bool broken = false;
  const std::string aside = SetAsidePath(path, &broken);
  if (aside.empty() || broken) {
    *error = name + " cannot be sent again: " +
             (aside.empty() ? std::string("its data is gone") : "its writer ended without completing it") +
             "; plot the design again";
    return false;
  }
  struct stat st;
  int fd = OpenForLooking(aside, O_RDONLY, &st);
  SpoolHeader header;
  const bool whole = fd >= 0 && ReadHeader(fd, &header) && header.completed &&
                     static_cast<uint64_t>(st.st_size) == kSpoolHeaderSize + header.body_bytes;
  if (fd >= 0) close(fd);
  if (!whole) {
    *error = aside + ": not a whole spool file; plot the design again";
    return false;
  }
  const SpoolJobState failed = job.state;
  job.state.state = kJobWaiting;
  job.state.reason = "";
  job.state.sent_bytes = 0;
  job.state.spooler_pid = 0;
  if (!WriteSpoolJobState(path, job.state, error)) return false;
  // Under its spool name again, never over a file of that name.
  if (link(aside.c_str(), path.c_str()) != 0) {
    *error = path + ": " + std::strerror(errno);
    std::string ignored;
    WriteSpoolJobState(path, failed, &ignored);  // it stays the failed job it was
    return false;
  }
  unlink(aside.c_str());
  return true;
}

}  // namespace transport

extern "C" int TES_API TesSpoolJobs(const char* dir, const char* name,
                                    int (*job)(const TesSpoolJobInfo* info, void* context), void* context) {
  if (dir == nullptr) return -1;
  std::vector<transport::SpoolJobView> jobs;
  if (name != nullptr) {
    transport::SpoolJobView one;
    if (access(dir, R_OK | X_OK) != 0) return -1;
    if (transport::LookAtSpoolJob(dir, name, &one)) jobs.push_back(one);
  } else if (!transport::ListSpoolJobs(dir, &jobs)) {
    return -1;
  }
  int reported = 0;
  for (const transport::SpoolJobView& view : jobs) {
    const transport::SpoolJobState& s = view.state;
    TesSpoolJobInfo info{view.name.c_str(), view.dir.c_str(), s.state.c_str(), s.reason.c_str(),
                         s.port_text.c_str(), s.plotter_name.c_str(), s.document_path.c_str(), s.body_bytes,
                         s.sent_bytes, s.changed_ns};
    ++reported;
    if (job != nullptr && job(&info, context) == 0) break;
  }
  return reported;
}

extern "C" int TES_API TesSpoolCancel(const char* dir, const char* name, char* error, int size) {
  std::string why = "no job named";
  transport::CancelOutcome outcome =
      dir != nullptr && name != nullptr ? transport::CancelSpoolJob(dir, name, &why) : transport::CancelOutcome::kRefused;
  if (outcome != transport::CancelOutcome::kRefused) return static_cast<int>(outcome);
  CopyTextOut(why, error, size);
  return 0;
}

extern "C" int TES_API TesSpoolRetry(const char* dir, const char* name, char* error, int size) {
  std::string why = "no job named";
  if (dir != nullptr && name != nullptr && transport::RetrySpoolJob(dir, name, &why)) return 1;
  CopyTextOut(why, error, size);
  return 0;
}

extern "C" int TES_API TesSpoolLastFile(char* buffer, int size) {
  return CopyTextOut(transport::Spool().last_job, buffer, size);
}

extern "C" int TES_API TesSpoolDirectory(char* buffer, int size) {
  return CopyTextOut(transport::LocalSpoolDirectory(), buffer, size);
}

extern "C" int TES_API TesSpoolerPid(const char* base_dir) {
  if (base_dir == nullptr) return 0;
  pid_t pid = transport::ReadSpoolerPid(transport::SpoolerPidFilePath(base_dir));
  return pid > 0 && transport::IsSpoolerProcess(pid) ? static_cast<int>(pid) : 0;
}
