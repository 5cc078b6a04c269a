// Talking with a device over a comm port: read one byte or a string under a
// time-out, and wait. These block the calling thread without pumping
// messages (the user interface does not respond meanwhile).
#pragma once

#include <cstdint>

#include "tesout/tes_api.h"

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
