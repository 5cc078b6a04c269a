// Reading and checking an [Interrogation] entry.
#include "generic/interrogation_entry.h"

#include <cstring>
#include <strings.h>

#include "generic/safe_scan.h"

namespace interrogation {

Entry ParseEntry(const char* text) {
  Entry entry;
  if (text == nullptr) return entry;
  ScanTarget targets[] = {ScanTarget::Bytes(entry.command, sizeof entry.command), ScanTarget::Int(&entry.timeout_ms),
                          ScanTarget::Int(&entry.length), ScanTarget::Int(&entry.terminator)};
  ScanStatus status;
  entry.fields = SafeScan(text, "%20[^,],%d,%d,%d", targets, 4, &status);
  if (entry.fields < 4) return entry;
  // The format is the rest after one comma, cut to its capacity.
  const char* rest = text + status.consumed;
  if (rest[0] != ',' || rest[1] == '\0') return entry;
  std::strncpy(entry.format, rest + 1, sizeof entry.format - 1);
  entry.fields = 5;
  return entry;
}

bool AnswersOneValue(const char* key) {
  for (const char* k : {"PlotterId", "Error", "Model"}) {
    if (key != nullptr && strcasecmp(key, k) == 0) return true;
  }
  return false;
}

std::string EntryFault(const char* key, const Entry& entry, std::size_t* offset) {
  if (entry.fields < 4) {
    return "not \"command,time-out,length,terminator,format\" (a command has at most " +
           std::to_string(kCommandBytes - 1) + " characters)";
  }
  if (entry.fields < 5) return "no response format after the terminator";
  if (entry.timeout_ms < 0 || entry.timeout_ms > kMaxCharTimeoutMs) {
    return "a time-out of " + std::to_string(entry.timeout_ms) + " ms, outside 0 to " +
           std::to_string(kMaxCharTimeoutMs);
  }
  if (entry.length < 1 || entry.length > kAnswerBytes - 1) {
    return "an answer of " + std::to_string(entry.length) + " characters, outside 1 to " +
           std::to_string(kAnswerBytes - 1);
  }
  int32_t integers[kInterrogateIntegers];
  char text[kInterrogateTextBytes];
  ScanTarget four[kInterrogateIntegers] = {ScanTarget::Int(&integers[0]), ScanTarget::Int(&integers[1]),
                                           ScanTarget::Int(&integers[2]), ScanTarget::Int(&integers[3])};
  ScanTarget one = ScanTarget::Bytes(text, sizeof text);
  ScanStatus status;
  bool accepted = AnswersOneValue(key) ? CheckScanFormat(entry.format, &one, 1, &status)
                                       : CheckScanFormat(entry.format, four, kInterrogateIntegers, &status);
  if (accepted) return "";
  if (offset != nullptr) *offset = status.offset;
  return std::string("the response format is refused: ") + (status.fault != nullptr ? status.fault : "malformed");
}

}  // namespace interrogation
