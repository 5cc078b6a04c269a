/*
 * Joins the subsystems' .inc lists into one static array and searches it from front to back.
 * PlainName tries that array first and parses the decoration only when nothing matches, so a
 * listed name overrides the suffix rule.
 */
#include "exports/export_table.h"

#include <cctype>
#include <cstring>

namespace exports {
namespace {

#define TES_EXPORT_ENTRY(decorated, plain) {decorated, #plain},
const ExportEntry kTable[] = {
#include "exports/host.inc"
#include "exports/frontend.inc"
#include "exports/generic.inc"
#include "exports/jobcontrol.inc"
#include "exports/transport.inc"
#include "exports/setup.inc"
#include "exports/routing.inc"
#include "exports/ncmanager.inc"
};
#undef TES_EXPORT_ENTRY

}  // namespace

const ExportEntry* Table(std::size_t* count) {
  *count = sizeof kTable / sizeof kTable[0];
  return kTable;
}

std::string PlainName(std::string_view decorated) {
  for (const ExportEntry& e : kTable) {
    if (decorated == e.decorated) return e.plain;
  }
  // "_Name@N": strip the underscore and the argument byte count.
  std::size_t at = decorated.rfind('@');
  // For "_DEV_Initial@452" the '@' is at 12, so substr(1, 11) gives "DEV_Initial"; "_@4" has no
  // name between the marks and is returned whole.
  if (decorated.size() > 2 && decorated.front() == '_' && at != std::string_view::npos && at > 1 &&
      at + 1 < decorated.size()) {
    bool digits = true;
    for (std::size_t i = at + 1; i < decorated.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(decorated[i]))) digits = false;
    }
    if (digits) return std::string(decorated.substr(1, at - 1));
  }
  return std::string(decorated);
}

}  // namespace exports
