// The generic driver's sending of the move-control variables V1..V12.
#include "generic/default_handlers.h"
#include "frontend/move_control.h"
#include "frontend/movement_settings.h"
#include "generic/format_command.h"
#include "generic/variable_table.h"

namespace {

// Whether variable v is due for the send flags.
bool IsDue(const MoveControlVariable& v, int32_t flags) {
  bool changed = v.value != v.sentValue && (v.flags & flags) != 0;
  bool linked = (v.flags & kVariableLinked) && !(flags & kSendAtJobStart);
  bool job_start = (v.flags & kVariableActive) && (flags & kSendAtJobStart);
  return changed || linked || job_start;
}

// "FeedOnMoveLine" 1: the feed travels with the move commands, so the speed
// variables are not sent on a tool change.
bool SkippedForFeedOnMoveLine(const MoveControlVariable& v, int32_t flags) {
  return (flags & kSendOnToolChange) && (v.kind == kVariableXYSpeed || v.kind == kVariableZSpeed) &&
         FeedOnMoveLine() == 1;
}

}  // namespace

// Works on the library's own table; the first two arguments are not used.
int TES_API DEV_DefSendMoveCtrl(MoveControlTable*, int32_t, int32_t flags) {
  MoveControlTable* table = Variables();
  if (!table) return 1;
  for (MoveControlVariable& v : table->entry) {
    if (IsDue(v, flags) && !SkippedForFeedOnMoveLine(v, flags)) SendVariableCommand(v.command, v.value);
    v.sentValue = v.value;
  }
  return 1;
}
