#include "transport/current_record.h"

#include <cstring>

namespace {
NcCommandRecord g_record{};
NcPosition g_start;
}  // namespace

NcCommandRecord& CurrentRecord() { return g_record; }

NcPosition& NextRecordStart() { return g_start; }

void ResetCurrentRecord() {
  // Every byte, the gap and the padding too: the record reaches the file whole.
  std::memset(&g_record, 0, sizeof g_record);
  g_start = NcPosition{};
}
