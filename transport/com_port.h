// The COM and LPT side of the output channel: opening and closing the
// channel's comm port, and the port send loop that hands a string to it in
// blocks, under the transmit threshold and the line's holds.
#pragma once

#include <cstdint>

#include "platform/tes_api.h"
#include "transport/send_status.h"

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

namespace transport {

// Outcome of the port send loop for SendOutput.
struct PortSendOutcome {
  // kDone: value = the bytes delivered. Otherwise the send stops with value
  // as its result: kAborted (the abort flag), kDeviceError (the line hung
  // up), kOsFailure (a write failed; the job is aborted).
  SendStatus status;
  uint32_t status_word = 0;  // last error word read, the progress message's wParam
};

// The port send loop: writes count bytes to the channel's comm port (its
// port id, transmit threshold, error report mask and byte counter): to a
// serial port the room one look at the line found in one write, never
// letting more than the threshold wait in its output queue and writing
// nothing while CTS, DSR or XOFF holds the line; to a parallel port the
// string whole, in writes of up to 64 KiB. Reports
// line errors, pumps messages while stalled; when the abort flag is set the
// rest of a string already begun is written in one piece. A write the
// system refuses aborts the job. Blocks until the string is delivered or
// the job is aborted; a line that takes nothing for the stall time-out is
// put to the user.
PortSendOutcome SendToComPort(const char* data, int count);

}  // namespace transport
