// Capture from a port: the data a machine sends on a serial port is stored
// in a file, raw or, for the point protocols A and B, as point records
// (transport/capture_parsers.h). The output channel runs in capture mode
// (channel mode 2): replies to the machine go out through bsendstr, and the
// channel's byte counter, shown in the capture dialog LISTENDLG as "Bytes
// Received:", counts the bytes received and the reply bytes sent.
//
// Order: ListenPort -> getlistendata (returns when the user presses Done)
// -> EndListen. Single user-interface thread; getlistendata pumps messages.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "tesout/win_types.h"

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
