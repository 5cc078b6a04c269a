// The output: the channel a job's commands leave by (port, file, spool,
// printer, a callback), the abort flag, the serial conversation with a device,
// its plot-head data. Every export is declared once, here; the library's own
// headers include this one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"
#include "tesout/output_job.h"
#include "tesout/plot_head_data.h"

// ---- The one output channel of the process

// Send callback installed by TsSetPort: called with a counted block (16-bit
// little-endian byte count, then the bytes) and the callback value. The
// block is valid only during the call.
typedef void(TES_API* TsSendCallback)(const void* block, intptr_t value);

// Output stream installed by TesSetOutputStream: called with the bytes
// themselves and the stream value; the bytes are valid only during the call.
typedef void(TES_API* TesOutputStream)(const char* data, size_t count, intptr_t value);

// Opens the output channel for a job. no_dialog: no abort dialog and no
// spooling. Returns 1 when open, 0 when opening failed or was cancelled.
TES_EXPORT int TES_API StartPrinter(HWND owner, int32_t no_dialog, OutputJobRecord* job);

// Sends a zero-terminated text; 0 for an empty text (outside recording mode).
TES_EXPORT int TES_API sendstr(const char* text);

// Sends count bytes (0 = text length).
TES_EXPORT int TES_API bsendstr(const char* bytes, int32_t count);

// Flushes the pending movement, ends the job and closes the channel.
// Returns 1 when the port failed to open or the job was aborted, else 0.
TES_EXPORT int TES_API EndPrinter(HWND owner);

// The channel's port id (-1 when none).
TES_EXPORT int TES_API GetPortID(void);

// The channel's file handle (-1 when none): for the output file, the
// descriptor of the job's temporary file, which takes the chosen name at
// EndPrinter; every byte sent so far has been written to it.
TES_EXPORT int TES_API GetFileHandle(void);

// Bytes delivered through the channel since the job's StartPrinter, as its
// progress dialog counts them: how a host shows a job's progress.
TES_EXPORT int64_t TES_API TesBytesSent(void);

// Where the open channel's output goes, for the user: "COM1 (/dev/ttyS0)",
// "LPT1 (/dev/lp0)", the output file's final path, "the spooler for COM1
// (...)", or "" for a send callback or no open channel. Copies it cut to
// size - 1 bytes into buffer; returns its whole length.
TES_EXPORT int TES_API TesOutputDestination(char* buffer, int size);

// Why the last job's output could not be written ("/media/out.plt: error
// writing output: No space left on device"), "" when no write of it failed.
// Copied as TesOutputDestination copies.
TES_EXPORT int TES_API TesOutputWriteFailure(char* buffer, int size);

// Why the last job's port could not be opened ("COM1 (/dev/ttyUSB0): no
// such device: is the machine connected and switched on?"), "" when it was
// or the failure was not the port's. Copied as TesOutputDestination copies.
TES_EXPORT int TES_API TesOutputOpenFailure(char* buffer, int size);

// Sets a terminal that a host writes a job to itself (a USB serial adapter
// given as the output) as the device's COM port would be set: the speed,
// data format and flow control of its port settings (the device ini's
// [Port Setup] "commset" with its handshake letter and "handshaking"
// override, else the profile's entry of its COM port), on a raw line.
// Returns 1 when set, 0 when the device sets up no serial line (no
// "commset", a port other than COM) and the terminal is left as it is,
// -1 with errno set when the terminal refuses or does not keep them.
TES_EXPORT int TES_API TesSetTerminalLine(int fd);

// Installs a send callback for the next job (null removes it, and any
// output stream); returns 1.
TES_EXPORT int TES_API TsSetPort(TsSendCallback callback, intptr_t value);

// As TsSetPort, for a host that takes the output as one stream of bytes:
// each send calls stream(data, count, value) with the bytes as they are, no
// block copied around them, and strings may come joined (a line's label
// with its line). Replaces a send callback; null removes the stream. EndPrinter
// removes it too. Returns 1.
TES_EXPORT int TES_API TesSetOutputStream(TesOutputStream stream, intptr_t value);

// ---- The abort flag and the message pump of the output path

// Stores value (0 go on, not 0 stop) and returns it.
TES_EXPORT int TES_API SetAbort(int value);

// The abort flag; when it is 0, messages are pumped first (AbortProc) and
// the flag is read again afterwards.
TES_EXPORT int TES_API GetAbort(void);

// The abort flag, without pumping.
TES_EXPORT int TES_API GetAbortFlag(void);

// The pump: when the no-dialog flag is clear and an abort dialog exists,
// takes and handles messages until the abort flag is set or the queue is
// empty (the dialog's own through the dialog manager, the rest translated
// and dispatched). Returns 1 to go on, 0 when aborted. Both arguments are
// unused (it also serves as a printing abort procedure).
TES_EXPORT int TES_API AbortProc(HDC dc, int code);

// ---- The COM and LPT side of the output channel

// Opens port index 0-3 (COM1-COM4) or 4-5 (LPT1, LPT2); a negative index
// means the configured one. settings_mode chooses the mode text (-1 the
// configured one plus the "handshaking" override, -2 only build it, 2 the
// fixed "9600,e,8,2", other: configured, no override). A non-zero low half of
// error_report_mask replaces the channel's mask, of event_mask is applied to
// the port. Queue sizes are taken as 16-bit and otherwise unused. Returns
// the port id (COMn n-1, LPTn 128+n-1), or a negative comm error code after
// showing its message (Cancel there sets the abort flag); -1 for an index
// that is not a port.
TES_EXPORT int TES_API OpenComPort(int port_index, int settings_mode, int error_report_mask, int event_mask,
                                   int transmit_queue_size, int receive_queue_size);

// Closes the port: drains its output queue while pumping messages (status
// line "Closing Port. Please Wait."), unless the job was aborted. Returns 0,
// or the negative CloseComm result after a notification. May block while
// bytes wait; polls the abort flag.
TES_EXPORT int TES_API CloseComPort(int port_id);

// ---- The comm layer

// Opens "COMn" or "LPTn" (prefix in capitals) exclusively. Queue sizes are
// not used. Returns the port id; -1 for another name, a port without a
// device path or a failed open; -2 when the port is in use.
TES_EXPORT int TES_API OpenComm(const char* name, int receive_queue_size, int transmit_queue_size);

// Reads up to count bytes under the port's read time-outs. Returns the bytes
// read, negated when the system call failed; 0 for a port that is not open.
TES_EXPORT int TES_API ReadComm(int port_id, char* buffer, int count);

// Writes up to count bytes under the port's write time-outs. Returns the
// bytes written, negated when the system call failed; 0 for a port that is
// not open or a printer that reports a fault (no paper, off line, busy...).
TES_EXPORT int TES_API WriteComm(int port_id, const char* bytes, int count);

// queue 0: waits until the transmit side has been written out; other:
// discards what was received. 0; -1 for a port that is not open.
TES_EXPORT int TES_API FlushComm(int port_id, int queue);

// Discards the input, waits for the output, closes the port. 0; -1 for a
// port that is not open.
TES_EXPORT int TES_API CloseComm(int port_id);

// ---- Talking with a device over a comm port

// Waits while more than one byte waits in the port's output queue, then
// reads one byte, trying until timeout_ms have passed. Returns the byte
// (0-255), -1 on time-out, 0 for a port id outside 0-7.
TES_EXPORT int TES_API GetCommChar(int port_id, int timeout_ms);

// Reads bytes with GetCommChar (timeout_ms each) into buffer until `most`
// are stored, a read times out or the terminator byte arrives (not stored);
// buffer (most + 1 bytes) is zero-terminated. Returns the bytes stored; 0
// with an empty string when most is 0 or less.
TES_EXPORT int TES_API GetCommString(int port_id, int timeout_ms, int most, int terminator, char* buffer);

// Waits until the tick count has advanced by ms (none for ms <= 0) and
// returns the tick count (milliseconds of a steady clock).
TES_EXPORT uint32_t TES_API Wait(int ms);

// ---- Capture from a port

// Opens COM1-COM4 (port index 0-3) for capture with the application ini
// [Listen] "ReportError" and "EventMask", shows the capture dialog owned by
// `owner` and, for settings mode 0, sends "OL". settings_mode as for
// OpenComPort (2: the fixed mode 9600,e,8,2). Returns 1 when the port is
// open and the dialog shown, else 0 (the abort flag then stays set).
TES_EXPORT int TES_API ListenPort(HWND owner, int32_t port_index, int32_t settings_mode);

// Receives into the file `file_name` (created anew) until Done (the abort
// flag), a line error answered with Cancel, or a hang-up of the line.
// capture_type: 1 protocol A, 2 protocol B, 5 and 6 protocol B after 32
// ignored bytes, any other raw. Returns 0 after a capture,
// kCaptureLineGone when the line hung up first (the whole records received
// are in the file), the abort flag
// when the channel was already aborted, or the result of the "Error
// Opening File" box when the file cannot be created. Blocks until Done.
inline constexpr int kCaptureLineGone = -1;
TES_EXPORT int TES_API getlistendata(const char* file_name, int32_t capture_type);

// Ends the capture: for settings mode 0 sends "Q", closes the port after
// its replies have left, destroys the dialog. Returns 1 when the port
// failed to open or the capture was aborted, else 0.
TES_EXPORT int TES_API EndListen(HWND owner);

// ---- One-shot thread timers for the host

// Starts a one-shot timer of `milliseconds` (only the low 16 bits count, so
// 70000 runs 4464 ms). Returns the timer id, 0 on failure.
TES_EXPORT int TES_API StartTimer(int milliseconds);

// Kills the timer `timer_id`, or the last one started when 0. Returns the
// result of killing it: non-zero when a timer was killed.
TES_EXPORT int TES_API StopTimer(int timer_id);

// ---- Device conversation on the output channel's port

// Acts on the output channel's port by code letter (the value's meaning
// depends on the code): 'C' line function (EscapeComm), 'F' flush, 'G' and
// 'H' device handshakes, 'P' the pause message box for the pause bits of
// value, 'W' wait up to 60 s for the byte value, '^' send "^" for up to 32 s.
// Returns 0 when the abort flag is set or no port is open (except 'P'); else
// the result of the code (0, 4, -1, or the button pressed). Blocks without
// pumping messages for the waits of G, H, W and ^.
TES_EXPORT int TES_API ControlChar(int code, int value);

// ---- The plot-head data as the device ini stores it

// Fills words 3-7 and 9 from the device ini. Returns 1 when [Setup]
// "setupplot" held two numbers, else 0 (end point 307 and origin 536 then).
// A port outside 0..7 loads as 1.
TES_EXPORT int TES_API LoadPlotHeadData(PlotHeadData* record);
