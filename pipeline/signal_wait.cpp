#include "pipeline/signal_wait.h"

#include <poll.h>
#include <signal.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace {

volatile std::sig_atomic_t g_signal = 0;

}  // namespace

void NoteAbortSignal(int signal_number) { g_signal = signal_number; }

int AbortSignal() { return g_signal; }

bool WaitReadableOrAbort(int fd) {
  sigset_t abort_signals, before;
  sigemptyset(&abort_signals);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&abort_signals, s);
  sigprocmask(SIG_BLOCK, &abort_signals, &before);
  struct pollfd wait = {fd, POLLIN, 0};
  int ready = 0;
  while (g_signal == 0 && ready <= 0) {
    ready = ppoll(&wait, 1, nullptr, &before);
    if (ready < 0 && errno != EINTR) break;
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
  return g_signal == 0;
}
