// Which abort signal came (SIGINT, SIGTERM, SIGHUP), and a wait for input
// that such a signal ends. The handlers of pipeline/abort_signals.h note the
// signal here; this part needs nothing of the output path, so the design
// readers use it on their own.
#pragma once

// Notes that signal_number came (async-signal-safe: one store).
void NoteAbortSignal(int signal_number);

// The signal that asked for the abort, 0 when none came.
int AbortSignal();

// Waits until fd can be read (data, its end, or an error) or one of the
// abort signals came; false for the signal. The signals are blocked from
// the last look at the note until the wait begins (ppoll), so one that
// comes just before the wait still ends it. For the waits on the job's
// input, which the handlers' SA_RESTART would otherwise resume for ever.
bool WaitReadableOrAbort(int fd);
