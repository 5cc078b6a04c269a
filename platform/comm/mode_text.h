// Mode texts: the line settings as the MODE command writes them, read into
// a line state. Mode texts come from ini files, so every field is checked
// and nothing of the text reaches a formatter.
#pragma once

#include <string_view>

#include "platform/comm/line_state.h"

namespace comm {

// Reads a mode text into *state and returns true, or returns false (state
// unchanged) for a text it cannot read. Accepted, after an
// optional device name ("COM1:" or "COM1 "):
//   comma form  baud[,parity[,data[,stop[,handshake]]]] -- baud in full or
//               as the two-digit MODE abbreviation (96 = 9600, 19 = 19200);
//               parity n, e, o, m, s; data 5-8; stop 1, 1.5, 2; handshake
//               x (XON/XOFF) or p (CTS/DSR with RTS/DTR handshake). An
//               empty or missing field takes MODE's default: parity e,
//               data 7, stop 1 (2 at 110 baud). Without a handshake letter
//               flow control is off and DTR and RTS are on.
//   key form    baud=, parity=, data=, stop=, xon=on|off, odsr=, octs=,
//               idsr=on|off, dtr=on|off|hs, rts=on|off|hs|tg, to=on|off;
//               fields not named keep their value.
// Both set binary mode, and parity checking when a parity is used.
bool ParseModeText(std::string_view text, LineState* state);

}  // namespace comm
