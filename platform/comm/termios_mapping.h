// How a line state maps onto POSIX termios, both ways. termios carries the
// speed, the data format, CTS output flow (CRTSCTS) and XON/XOFF in both
// directions with their characters; the other fields of a line state
// (DSR flow, DTR/RTS control, limits, error and null handling) have no
// termios form and are kept by the port itself.
#pragma once

#include <termios.h>

#include "platform/comm/line_state.h"

namespace comm {

// Sets the fields of `t` that a line state decides, on top of a raw binary
// line that ignores the modem's carrier. False when the state asks for what
// termios cannot carry (a speed it does not know, 5 data bits with 2 stop
// bits, a data size outside 5-8).
bool LineStateToTermios(const LineState& state, termios* t);

// Overwrites the fields of `state` that termios carries with what `t` holds.
void TermiosToLineState(const termios& t, LineState* state);

// True when `got` holds every setting of `wanted` that LineStateToTermios
// decides (a port may accept a request and keep only part of it).
bool TermiosKeeps(const termios& wanted, const termios& got);

// The termios speed constant of a rate in bits per second, B0 when unknown.
speed_t SpeedOfBaud(uint32_t baud_rate);
// The rate of a termios speed constant, 0 when unknown.
uint32_t BaudOfSpeed(speed_t speed);

}  // namespace comm
