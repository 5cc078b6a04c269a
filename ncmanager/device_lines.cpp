#include "ncmanager/device_lines.h"

#include <cstring>

#include "tesout/job.h"
#include "generic/generic_config.h"
#include "ncmanager/store_operations.h"

std::string SentText(const NcCommandRecord& record) {
  NcCommandRecord copy = record;
  copy.Text[kNcTextSize - 1] = '\0';
  if (copy.Kind != kNcNoArc) DEV_TranslateCommand(&copy);
  return std::string(copy.Text, strnlen(copy.Text, kNcTextSize));
}

bool EndsDeviceLine(const NcCommandRecord& record) {
  const GenericConfig* g = Generic();
  std::string term = g == nullptr ? "" : std::string(g->Term, strnlen(g->Term, sizeof g->Term));
  if (term.empty()) return true;
  std::string text = SentText(record);
  return text.size() >= term.size() && text.compare(text.size() - term.size(), term.size(), term) == 0;
}

std::size_t DeviceLineStart(std::size_t i) {
  NcCommandRecord before{};
  for (std::size_t k = i; k > 0; --k) {
    if (!ReadCommand(k - 1, &before) || EndsDeviceLine(before)) return k;
  }
  return 0;
}

bool IsZMove(const NcCommandRecord& record) { return record.Kind == kNcPlain && record.StartZ != record.EndZ; }
