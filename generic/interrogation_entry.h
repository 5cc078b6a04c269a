// An [Interrogation] entry of a device ini,
// "command,time-out,length,terminator,format": how it is read, the limits of
// what it may ask for, and the one check of it that interrogation applies
// before it asks the device and the device ini checker reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tesout/job.h"

namespace interrogation {

// Limits on what an [Interrogation] entry may ask for.
inline constexpr int kMaxCharTimeoutMs = 10000;     // wait for each character of the answer
inline constexpr int kMaxAnswerTimeMs = 60000;      // wait for the whole answer
inline constexpr int kAnswerBytes = 256;            // answer buffer: at most 255 characters
inline constexpr std::size_t kEntryBytes = 101;     // stored entry, as read
inline constexpr std::size_t kCommandBytes = 21;    // command: at most 20 characters
inline constexpr std::size_t kFormatBytes = 91;     // response format: at most 90 characters

// An [Interrogation] entry "command,time-out,length,terminator,format" as
// read from its (escape-decoded) text.
struct Entry {
  char command[kCommandBytes] = {};  // written to the port unless it starts with "~"
  int32_t timeout_ms = 0;            // per character of the answer, as stored
  int32_t length = 0;                // most characters of the answer, as stored
  int32_t terminator = 0;            // character code ending the answer
  char format[kFormatBytes] = {};    // scan format of the answer
  int fields = 0;                    // fields found, 0-5
};

// Reads an entry; fields tells how far the text fitted the shape.
Entry ParseEntry(const char* text);

// Whether the answer to [Interrogation] `key` is one conversion into the
// text buffer (PlotterId, Error, Model) rather than four integers.
bool AnswersOneValue(const char* key);

// Why the entry of `key` cannot be asked, "" when it can: it does not fit
// the shape (a command longer than 20 characters, a field missing, no
// response format), its time-out per character is outside 0 to
// kMaxCharTimeoutMs, its length outside 1 to kAnswerBytes - 1, or the
// scanner refuses its response format for the key's answer (then *offset,
// when not null, receives where the conversion begins in the format).
std::string EntryFault(const char* key, const Entry& entry, std::size_t* offset = nullptr);

}  // namespace interrogation
