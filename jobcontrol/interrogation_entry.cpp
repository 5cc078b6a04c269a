// Reading an [Interrogation] entry: "command,time-out,length,terminator,format".
#include <cstring>

#include "generic/safe_scan.h"
#include "jobcontrol/interrogation.h"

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

}  // namespace interrogation
