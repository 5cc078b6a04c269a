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
#include "platform/tes_api.h"

// Interrogation kinds and the result each leaves in the caller's buffer.
inline constexpr int32_t kInterrogateHardClip = 1;  // "HardClip": four int32
inline constexpr int32_t kInterrogatePosition = 2;  // "CurrentPos" after "Digitize": four int32
inline constexpr int32_t kInterrogateId = 3;        // "PlotterId": one conversion
inline constexpr int32_t kInterrogateError = 5;     // "Error": one conversion
inline constexpr int32_t kInterrogateFactors = 7;   // "Factors": four int32
inline constexpr int32_t kInterrogateModel = 8;     // "Model": one conversion

// The caller's buffer: kinds 1, 2 and 7 fill kInterrogateIntegers int32
// (16 bytes); kinds 3, 5 and 8 scan their one conversion into a buffer of
// kInterrogateTextBytes bytes (generic/interrogation_entry.h).
inline constexpr std::size_t kInterrogateResultBytes = kInterrogateTextBytes;  // enough for every kind

// Asks the device on port_id (a COM port id 0-3) the question of `kind`
// through the _Interrogate@12 slot, loading the driver first when the slot
// is empty. Returns the slot's result (the number of values parsed for the
// generic driver), 0 when no slot can be bound. Blocks while the device
// answers (bounded by the entry's time-outs).
TES_EXPORT int TES_API DEV_Interrogate(int32_t port_id, int32_t kind, void* buffer);

// What the first conversion of the response format of [Interrogation] key
// stores, for programs that show an answer: 0 a 32-bit integer, 1 a float,
// 2 a double, 3 characters or a text (also when the format has none).
TES_EXPORT int TES_API TesInterrogationAnswerType(const char* key);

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
