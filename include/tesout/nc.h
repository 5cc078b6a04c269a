// The NC output manager: recording a job, the manager's windows, and the
// commands programs use to list, edit, save, send and draw a recording. Every
// export is declared once, here; the library's own headers include this one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"

// ---- The NC output manager

// Records the host's job (the host's cut with `mode`, in recording mode)
// and opens the manager with its windows as children of `view`. 1 when the
// manager is open afterwards; 0 when one was open already, the view is not
// a window, the driver cannot be loaded or no recording can be opened.
TES_EXPORT int TES_API NCManager(HWND view, HWND topBar, HWND paletteBar, HWND bottomBar, int32_t mode);

// Closes the manager when one is open.
TES_EXPORT void TES_API CheckNCManager(void);

// Places the manager's windows again (after the host's frame changed size).
TES_EXPORT void TES_API SizeNCManager(void);

// 1 while a manager is open, else 0.
TES_EXPORT int TES_API IsOutputManagerActive(void);

// ---- The NC output manager for programs that drive it without its windows

// Loads the driver, prepares the transform and generic settings as a job
// does (so records translate as they were sent) and opens the manager on
// the recording as it stands. Returns the number of commands, or -1 with
// the reason in error (size bytes, cut); refused when the recording was
// made for another device than the host's (its number or its ini).
TES_EXPORT int64_t TES_API TesNcOpenRecording(char* error, int size);

// TesNcOpenRecording and TesNcListLines(from, count, line, context) in one:
// the list lines are handed over during the open's own read of the store
// (one read of it instead of two); a callback returning 0 stops the lines,
// not the open. Returns the number of commands, or -1 with the reason in
// error as TesNcOpenRecording; the manager stays open as it leaves it.
TES_EXPORT int64_t TES_API TesNcOpenRecordingListing(int64_t from, int64_t count,
                                                     int (*line)(int64_t index, const char* text, void* context),
                                                     void* context, char* error, int size);

// Opens the windows of the manager TesNcOpenRecording opened, inside view
// (the host's frame, which holds its drawing view), as NCManager does after
// recording: the list window beside the drawing and the Output Control
// window. Returns at once with 1; 0 when no manager is open, its windows
// are open already or view is not a window. The caller pumps messages
// until IsOutputManagerActive is 0 (the Output Control window closed).
TES_EXPORT int TES_API TesNcShowWindows(HWND view);

// The device the recording in base_dir was made for (its number; its ini
// path into ini, size bytes, cut), -1 when the recording does not say.
TES_EXPORT int64_t TES_API TesNcRecordedDevice(const char* base_dir, char* ini, int size);

// Closes the manager (and unloads the driver it loaded).
TES_EXPORT void TES_API TesNcClose(void);

// Commands of the open manager; 0 when none is open.
TES_EXPORT int64_t TES_API TesNcCount(void);

// Calls line(index, text, context) for the commands from .. from + count - 1
// (count < 0: to the end) with their list text, numbered as the list window
// numbers them; a callback returning 0 stops. Returns 1, 0 when the store
// cannot be read (or no manager is open).
TES_EXPORT int TES_API TesNcListLines(int64_t from, int64_t count,
                                      int (*line)(int64_t index, const char* text, void* context), void* context);

// Removes command index (renumbering and reconnecting the next one, the
// store replaced whole). Returns 1, 0 with errno set on failure.
TES_EXPORT int TES_API TesNcRemove(int64_t index);

// Runs the Add Command dialog (answered by whoever drives the window
// system) and inserts the new command before command index (up to the
// count). Returns 1 when inserted, 0 when nothing was (Cancel, no type, or
// the values were refused and the dialog then cancelled), -1 with errno
// set when the store could not be changed.
TES_EXPORT int TES_API TesNcInsert(int64_t index);

// The first command of the device line that holds command index (itself
// unless it continues the line before it: a feed word after a move); where
// TesNcInsert puts a command inserted at index.
TES_EXPORT int64_t TES_API TesNcLineStart(int64_t index);

// Runs Line to or Edit Arc on command index and writes the edited values.
// Returns 1 when changed, 0 when not (Cancel, refused values), -1 with
// errno set when the store could not be changed, -2 when the command is
// neither a line nor an arc.
TES_EXPORT int TES_API TesNcEdit(int64_t index);

// Saves the commands from `from` (< 0: all) as an .nc file at path, written
// atomically. Returns 1, 0 with the reason in error.
TES_EXPORT int TES_API TesNcSave(const char* path, int64_t from, char* error, int size);

// Sends the commands from `from` to the device through the output channel
// (the device's header replayed); opened(context) is called once the
// channel is open. Returns 0 when sent, above 0 when the job failed or was
// aborted, below 0 when the output could not be opened.
TES_EXPORT int TES_API TesNcSend(int64_t from, void (*opened)(void* context), void* context);

// 1 when output from `from` can resume the job there (always for from <=
// 0); 0 with the reason in error (size bytes, cut) when it cannot.
TES_EXPORT int TES_API TesNcCheckResume(int64_t from, char* error, int size);

// Draws commands 0 .. last - 1 (last < 0 or beyond: all) through the host's
// drawing services, command `highlight` (-1: none) in the editing colour;
// before(index, context), when given, is called before each command and
// stops the drawing by returning 0. Returns the number drawn.
TES_EXPORT int64_t TES_API TesNcDraw(int64_t last, int64_t highlight, int (*before)(int64_t index, void* context),
                                     void* context);

// The recording file's path into buffer (size bytes, cut); returns its length.
TES_EXPORT int TES_API TesNcRecordingPath(char* buffer, int size);
