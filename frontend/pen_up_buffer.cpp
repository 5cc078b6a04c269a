// Sending the pending pen-up move, and the buffer pause.
#include "frontend/driver_state.h"
#include "frontend/movement.h"
#include "frontend/movement_settings.h"
#include "frontend/slot_table.h"
#include "generic/generic_config.h"
#include "generic/send_command.h"
#include "frontend/pause.h"
#include "transport/output_channel.h"

void FlushPenUpMoves() {
  DriverState& s = State();
  if (!s.buffer_pen_ups || s.pending_count == 0) return;
  // Buffering must be off during the call, or the move would be added to the pending sums again
  // instead of being sent.
  s.buffer_pen_ups = 0;
  if (IsDouble()) {
    DEV_MovePlotterDbl(s.dbl.pending_dx, s.dbl.pending_dy, 0, 0);
  } else {
    DEV_MovePlotterlong(s.lng.pending_dx, s.lng.pending_dy, 0, 0);
  }
  s.lng.pending_dx = s.lng.pending_dy = 0;
  s.dbl.pending_dx = s.dbl.pending_dy = 0;
  s.pending_count = 0;
  s.buffer_pen_ups = 1;
}

void BufferPauseIfFull() {
  OutputChannel& channel = Channel();
  if (channel.byte_limit <= 0 || channel.byte_counter <= channel.byte_limit) return;
  // Cleared first because the lift and the flush can end in this same check, which would otherwise
  // start a second pause inside this one.
  channel.byte_counter = 0;
  LiftPen();
  // With buffering on, the lift only joined the pending move; this sends it before ToolEnd.
  FlushPenUpMoves();
  SendCommand(LoadedTemplate(TemplateId::ToolEnd));
  DEV_Pause(kPauseBuffer, 0);
  SendCommand(LoadedTemplate(TemplateId::ToolInit));
  channel.next_progress_mark = 0;
  channel.byte_counter = 0;
}
