/*
 * Reads a device's stored entry, splits it with ParseEntry and walks the response format to the
 * first conversion that stores a value.
 */
#include "generic/safe_scan_parts.h"
#include "host/host.h"
#include "jobcontrol/interrogation.h"

extern "C" int TES_API TesInterrogationAnswerType(const char* key) {
  if (key == nullptr) return 3;
  char entry[interrogation::kEntryBytes] = {};
  host::GetStringDevice("Interrogation", key, entry, sizeof entry);
  interrogation::Entry parsed = interrogation::ParseEntry(entry);
  for (const char* p = parsed.format; *p != '\0'; ++p) {
    if (*p != '%') continue;
    safe_scan::ScanSpec spec;
    const char* fault = nullptr;
    const char* after = safe_scan::ParseSpec(p + 1, &spec, &fault);
    // Literal percent signs and suppressed conversions store nothing, so the walk goes on:
    // "%*d,%f" passes the integer and returns 1.
    if (fault == nullptr && spec.conversion != '%' && !spec.suppress) {
      switch (safe_scan::TypeOf(spec)) {
        case safe_scan::ValueType::Integer: return 0;
        case safe_scan::ValueType::Float: return 1;
        case safe_scan::ValueType::Double: return 2;
        case safe_scan::ValueType::Chars:
        case safe_scan::ValueType::Text: return 3;
      }
    }
    p = after - 1;
  }
  return 3;
}
