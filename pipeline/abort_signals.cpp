#include "pipeline/abort_signals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

#include "tesout/output.h"

namespace {

// Async-signal-safe: two stores of sig_atomic_t (SetAbort stores only).
void OnAbortSignal(int signal_number) {
  NoteAbortSignal(signal_number);
  SetAbort(1);
}

}  // namespace

void InstallAbortSignals() {
  struct sigaction action {};
  action.sa_handler = OnAbortSignal;
  sigemptyset(&action.sa_mask);
  // Interrupted writes resume; the loops read the flag between writes.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  // Past a file-size limit a write fails with EFBIG and the job reports it
  // (and removes its temporary file) instead of being killed.
  std::signal(SIGXFSZ, SIG_IGN);
}

void ReassertAbortSignal() {
  if (AbortSignal() != 0) SetAbort(1);
}

const char* AbortSignalName(int signal_number) {
  switch (signal_number) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return "a signal";
  }
}
