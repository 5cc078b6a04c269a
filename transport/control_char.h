// Device conversation on the output channel's port: line functions, flushes,
// handshakes and the pause message, one code letter each.
#pragma once

#include "tesout/tes_api.h"

// Acts on the output channel's port by code letter (the value's meaning
// depends on the code): 'C' line function (EscapeComm), 'F' flush, 'G' and
// 'H' device handshakes, 'P' the pause message box for the pause bits of
// value, 'W' wait up to 60 s for the byte value, '^' send "^" for up to 32 s.
// Returns 0 when the abort flag is set or no port is open (except 'P'); else
// the result of the code (0, 4, -1, or the button pressed). Blocks without
// pumping messages for the waits of G, H, W and ^.
TES_EXPORT int TES_API ControlChar(int code, int value);
