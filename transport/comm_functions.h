// The comm layer: serial (COM1-COM4) and parallel (LPT1, LPT2) ports known
// by small port ids (COMn n-1, LPTn 128+n-1), with the classic comm calls.
// A port id that is not open makes every call return its "not open" result
// without touching the system. Device paths come from the application ini
// [Ports] (platform/comm/port_paths.h).
#pragma once

#include <cstdint>
#include <string>

#include "platform/comm/comm_device.h"
#include "platform/comm/line_state.h"
#include "platform/comm/line_status.h"
#include "tesout/tes_api.h"
#include "transport/send_status.h"
#include "tesout/output.h"

namespace transport {

// Escape functions of EscapeComm.
inline constexpr int kEscapeSetXoff = 1;   // hold output as if XOFF had come
inline constexpr int kEscapeSetXon = 2;    // release it as if XON had come
inline constexpr int kEscapeSetRts = 3;
inline constexpr int kEscapeClearRts = 4;
inline constexpr int kEscapeSetDtr = 5;
inline constexpr int kEscapeClearDtr = 6;
inline constexpr int kEscapeReset = 7;           // does nothing
inline constexpr int kEscapeCountPrinters = 8;   // printer queues of the system
inline constexpr int kEscapeCountSerial = 9;     // COM1, COM2... that open, at most 9

// As WriteComm, but writes only what the line takes at once and never waits
// for it: the port send loop writes through it, so a line that holds its
// output between two looks at its status never stops the message pump.
int WriteCommAvailable(int port_id, const char* bytes, int count);
// OpenComm with what happened: done (value: the port id), unsupported (not
// a COM or LPT name, or no device path: -1), a device error (in use: -2;
// not available: -1). value is OpenComm's classic result.
SendStatus OpenPort(const char* name);
// Why the last OpenPort failed, for the user: "COM1 (/dev/ttyUSB0): no such
// device: is the machine connected and switched on?"; "" after one that
// succeeded or failed for no reason of the device's.
const std::string& LastPortOpenFailure();
// Sets that text for a destination other than a port (the NC store of a
// recording job), "" to forget it.
void NoteOutputOpenFailure(const std::string& text);

// How a port write waits: under the port's write time-outs (WriteComm), or
// not at all, taking only what the line takes now.
enum class PortWrite { kWithinTimeouts, kTakenNow };

// ReadComm and WriteComm with what happened: done (value: the bytes moved),
// a device error (a port that is not open or a printer that reports a
// fault: value 0; a line that hung up: value minus the bytes moved), an OS
// failure with its errno (value minus the bytes moved). value is the
// exports' classic result.
SendStatus ReadPort(int port_id, char* buffer, int count);
SendStatus WritePort(int port_id, const char* bytes, int count, PortWrite how);

// Counts every write to a port and every port opened or closed: a look at
// a line's queue holds only while this count stays as it was.
uint64_t PortChangeCount();
void NotePortChange();

// Reads and clears the port's error word and fills *status. Returns the
// error word; 0 when the port is not open or its status cannot be read
// (*status is then left as it was).
uint32_t GetCommError(int port_id, comm::LineStatus* status);

// Notes the events of mask for the port (nothing waits on them). 0.
int SetCommEventMask(int port_id, uint32_t mask);

// Fills *state from a mode text ("COM1:9600,n,8,1" or "baud=9600 parity=n
// data=8 stop=1 ..."), keeping the fields the text does not set. 0; -1 for a
// text it cannot read (*state unchanged).
int BuildCommState(const char* mode_text, comm::LineState* state);

// Applies a line state to the port. 0; -1 when the port is not open or
// refused (or did not keep) the state.
int SetCommLineState(int port_id, const comm::LineState& state);

// The line state the port holds now. 0; -1 when not open or unreadable.
int GetCommLineState(int port_id, comm::LineState* state);

// Read time-out: interval 0, 1 ms per byte, total constant ms; the write
// time-outs stay. Write time-out: multiplier 0, constant ms; the read
// time-outs stay. Nothing for a port that is not open.
void SetCommReadTimeout(int port_id, uint32_t ms);
void SetCommWriteTimeout(int port_id, uint32_t ms);
// The port's time-outs (zeros for a port that is not open).
comm::Timeouts GetCommTimeouts(int port_id);

// Discards the output that waits in the port's queue. 0; -1 for a port
// that is not open.
int PurgeCommTransmit(int port_id);

// Line functions 1-6 (0; -1 on failure or for a port that is not open),
// 7 (0), 8 and 9 (a count); -1 for other functions.
int EscapeComm(int port_id, int function);

// Sends character ahead of the queued output. 0; -1 when the port is not
// open or cannot take it now.
int SendCommImmediate(int port_id, uint8_t character);

}  // namespace transport
