// Interrogation and digitizing: asking a device on a serial port for its
// hard-clip limits, position, identity, error state, resolution factors or
// model. DEV_Interrogate asks through the driver slot table; the generic
// driver's default (DEV_DefInterrogate, generic/default_handlers.h) takes
// the question, the answer's length, time-out and terminator and the
// answer's scan format from the device ini's [Interrogation] entries.
//
// Interrogation needs an open serial port (COM1-COM4) and no job; it does
// not touch the driver state. Every wait is bounded (see the entry limits).
#pragma once

#include <cstddef>
#include <cstdint>

#include "generic/interrogation_entry.h"
#include "tesout/tes_api.h"
#include "tesout/job.h"

namespace interrogation {

// One answer of the device to an entry.
struct Answer {
  bool ok = false;
  char text[kAnswerBytes] = {};       // the answer, without its terminator
  char entry[kEntryBytes] = {};       // the entry's decoded text (for messages)
  char format[kFormatBytes] = {};     // the entry's response format
};

// Asks the device on port_id the question of [Interrogation] `key` and
// reads its answer. On failure the user was told why (unless the port id
// is negative) and ok is false.
Answer Query(int32_t port_id, const char* key);

}  // namespace interrogation
