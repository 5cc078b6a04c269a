/*
 * Blocks SIGPIPE for one thread and drains what arrived before restoring its old mask, so a guard
 * must be destroyed on the thread that made it.
 */
#include "platform/print/sigpipe_guard.h"

#include <pthread.h>

#include <ctime>

namespace print {
namespace {

sigset_t PipeSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  return set;
}

}  // namespace

SigpipeGuard::SigpipeGuard() {
  sigset_t pending;
  sigemptyset(&pending);
  sigpending(&pending);
  was_pending_ = sigismember(&pending, SIGPIPE) == 1;
  sigset_t pipe = PipeSet();
  pthread_sigmask(SIG_BLOCK, &pipe, &old_mask_);
}

SigpipeGuard::~SigpipeGuard() {
  // With one pending beforehand nothing is drained, since the two could not be told apart.
  if (!was_pending_) {
    sigset_t pipe = PipeSet();
    struct timespec no_wait = {0, 0};
    // Draining comes before the mask is restored, or the signal would be delivered on unblocking;
    // the zero timeout ends the loop once none is pending.
    while (sigtimedwait(&pipe, nullptr, &no_wait) == SIGPIPE) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
}

}  // namespace print
