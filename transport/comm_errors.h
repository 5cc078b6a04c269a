// Reporting the line errors of a comm port to the user, and the output
// channel's line status record that every status read of the channel
// refreshes.
#pragma once

#include <cstdint>

#include "platform/comm/line_status.h"

namespace transport {

// Error report masks: what a COM or LPT port of the channel shows by
// default, and what a port that stalls before its first byte shows.
inline constexpr uint16_t kComErrorReportMask = 0x801E;
inline constexpr uint16_t kLptErrorReportMask = 0x9C00;
inline constexpr uint16_t kStallErrorReportMask = 0xFCFF;

// The output channel's line status: holds and queue lengths of the last read.
comm::LineStatus& ChannelLineStatus();

// Reads the port's error word into the channel's line status; a receive
// queue overflow discards the channel port's input. Every error bit 0-13
// set in both the word and mask is shown in its own "COM Port Error" box
// (Retry/Cancel, owned by the host's main window); Cancel sets the abort
// flag. A line that has hung up ends the job whatever the mask: its break
// box is shown once (while the job is not aborted yet), and unless the line
// is back after it, the abort flag is set. Returns the low 16 bits of the
// error word (0 when the status could not be read).
int ReportCommErrors(int port_id, uint32_t mask);

// A port opened anew: its line's hang-up, when it comes, is shown again
// (once: a hang-up is reported once for each opening of the port).
void ForgetReportedHangUp();

// A port that took no byte for the stall time-out, with the line's holds
// (comm::kHold*): shows the "COM Port Error" box of the hold (CTS Timeout,
// DSR Timeout, else TX Queue is full), Retry/Cancel with Cancel as the
// default, so that nobody there to answer means the job ends. Returns true
// for Retry (wait another time-out); Cancel sets the abort flag and returns
// false.
bool AskAboutStall(uint32_t holds);

}  // namespace transport
