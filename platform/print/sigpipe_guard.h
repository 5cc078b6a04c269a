// Keeps a write to a connection the peer has closed from ending the process:
// while a guard lives, SIGPIPE is blocked on the calling thread, and one
// raised meanwhile is taken back when the guard ends (a SIGPIPE that was
// already pending before stays pending). The write itself then fails with
// EPIPE, which the caller reports. The process's own handling of SIGPIPE is
// never changed.
#pragma once

#include <signal.h>

namespace print {

class SigpipeGuard {
 public:
  SigpipeGuard();
  ~SigpipeGuard();
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

 private:
  sigset_t old_mask_;
  bool was_pending_ = false;
};

}  // namespace print
