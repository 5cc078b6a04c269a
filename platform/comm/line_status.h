// What a comm port reports about its line: the hold flags, the queue lengths
// and the error word, with the bit values the comm interface uses.
#pragma once

#include <cstdint>

namespace comm {

// Hold flags of LineStatus::holds.
inline constexpr uint32_t kHoldCts = 0x01;         // output waits for CTS
inline constexpr uint32_t kHoldDsr = 0x02;         // output waits for DSR
inline constexpr uint32_t kHoldRlsd = 0x04;        // output waits for RLSD (carrier)
inline constexpr uint32_t kHoldXoff = 0x08;        // output held by XOFF
inline constexpr uint32_t kHoldXoffSent = 0x10;    // an XOFF was sent to the device
inline constexpr uint32_t kHoldEof = 0x20;         // end-of-file character seen
inline constexpr uint32_t kHoldImmediate = 0x40;   // an immediate character waits to be sent

// Bits of the error word.
inline constexpr uint32_t kErrorRxOverflow = 0x0001;
inline constexpr uint32_t kErrorOverrun = 0x0002;
inline constexpr uint32_t kErrorParity = 0x0004;
inline constexpr uint32_t kErrorFraming = 0x0008;
inline constexpr uint32_t kErrorBreak = 0x0010;     // also: the line hung up
inline constexpr uint32_t kErrorCtsTimeout = 0x0020;
inline constexpr uint32_t kErrorDsrTimeout = 0x0040;
inline constexpr uint32_t kErrorRlsdTimeout = 0x0080;
inline constexpr uint32_t kErrorTxFull = 0x0100;
inline constexpr uint32_t kErrorLptTimeout = 0x0200;
inline constexpr uint32_t kErrorLptIo = 0x0400;
inline constexpr uint32_t kErrorLptOffline = 0x0800;
inline constexpr uint32_t kErrorLptPaperOut = 0x1000;
inline constexpr uint32_t kErrorUnknown = 0x2000;
inline constexpr uint32_t kErrorMode = 0x8000;

struct LineStatus {
  uint32_t holds = 0;      // kHold* bits
  uint32_t in_queue = 0;   // bytes received and not yet read
  uint32_t out_queue = 0;  // bytes written and not yet sent on the line
  bool hung_up = false;    // the far end closed the line: it takes no byte again
};

}  // namespace comm
