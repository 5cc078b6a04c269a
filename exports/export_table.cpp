#include "exports/export_table.h"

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

}  // namespace exports
