// One spool file as the spooler handles it: classified by the writer's
// lock and the completion mark, claimed before it is sent or moved aside so
// that no second spooler takes it, and read piece by piece, never inside
// the writer's lock. Looking opens the file for reading only, so the
// spooler's own looks raise no close-after-write events in its watch.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "transport/spool_header.h"

enum class SpoolFileState {
  kLocked,     // the writer's lock still covers the header: not readable yet
  kStreaming,  // the writer is still writing, the header is readable
  kCompleted,  // the writer finished: the completion mark is set and the size matches
  kBroken,     // no writer, no completion mark (or the wrong size): the writer died
};

enum class ReadOutcome {
  kDone,     // the whole body was read and handed on
  kBroken,   // the writer ended without completing the file
  kStopped,  // the stop flag was set
  kRefused,  // the sink refused a piece (the output failed)
};

class SpoolJob {
 public:
  using Sink = std::function<bool(const char* bytes, std::size_t count)>;
  using DebugLog = std::function<void(const std::string& line)>;

  // Opens the file for reading without waiting (a FIFO or device of a
  // spool file's name never blocks the spooler). Null when it is gone, not
  // a regular file or not owned by the spooler's user; for the latter two
  // *skipped says why.
  static std::unique_ptr<SpoolJob> Open(const std::string& path, std::string* skipped);
  ~SpoolJob();
  SpoolJob(const SpoolJob&) = delete;
  SpoolJob& operator=(const SpoolJob&) = delete;

  // Looks at the lock, the header and the size now.
  SpoolFileState Inspect();
  // Claims the file for this spooler (kept until the job is destroyed).
  // False when another spooler holds it, or the path no longer names this
  // file (sent and removed, or moved aside, by another spooler).
  bool Claim();
  // The header as last read (valid once Inspect gave kStreaming or kCompleted).
  const transport::SpoolHeader& header() const { return header_; }
  const std::string& path() const { return path_; }
  // Time of the file's last change (ns), the order of unfinished files.
  int64_t changed_ns() const { return changed_ns_; }

  // Reads the body from its start, handing each piece to sink; waits at the
  // writer's lock until it moves or is released. Every piece is read under
  // a read lock of its own range; debug gets one line per piece.
  ReadOutcome ReadBody(const Sink& sink, const std::atomic<bool>& stop, const DebugLog& debug);
  // True once the file's name is gone (cancelled or removed by another).
  bool Removed() const;
  // Body bytes handed to the sink so far.
  int64_t body_read() const { return body_read_; }

 private:
  SpoolJob(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  bool ReadHeader();
  bool WaitAtLock(int64_t at);

  std::string path_;
  int fd_ = -1;        // read only: looks, read locks, reads
  int claim_fd_ = -1;  // read and write: the claim's write lock
  transport::SpoolHeader header_;
  int64_t changed_ns_ = 0;
  int64_t body_read_ = 0;
};

// The spooler's wake-up: a signal (SIGALRM) that interrupts a wait at a
// lock now and then, so a stop request is noticed. Installed once.
void InstallLockWaitWakeUp();
