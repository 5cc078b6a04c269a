// The COM and LPT side of the output channel: opening and closing the
// channel's comm port, and the port send loop that hands a string to it in
// blocks, under the transmit threshold and the line's holds.
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"
#include "transport/send_status.h"
#include "tesout/output.h"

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
