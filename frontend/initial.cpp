// Starting a job: DEV_Initial and the generic driver's job start.
#include <cstdlib>

#include "generic/default_handlers.h"
#include "frontend/driver_state.h"
#include "tesout/job.h"
#include "frontend/job_hooks.h"
#include "frontend/job_started.h"
#include "frontend/move_control.h"
#include "frontend/movement.h"
#include "frontend/movement_settings.h"
#include "frontend/slot_table.h"
#include "generic/device_settings.h"
#include "generic/format_command.h"
#include "generic/generic_config.h"
#include "generic/send_command.h"
#include "generic/variable_table.h"
#include "host/host.h"
#include "transport/abort_flag.h"

namespace {

// Values and sent values of V1..V12: rows 0..11 of tool column t.
void LoadMoveControlValues(const JobRecord& record, int t) {
  MoveControlTable* table = Variables();
  if (!table) return;
  for (int k = 0; k < kVariableCount; ++k) {
    table->entry[k].value = record.pen.rows[k][t];
    table->entry[k].sentValue = record.pen.rows[k][t];
  }
}

// Runs the JOGZ dialog when the device or the host asks for it. False when
// the user cancelled it: the job is aborted.
bool RunJogIfWanted(const JobRecord& record) {
  bool requested = TakeJobJogRequest();
  if (LoadedDeviceSettings().start.jog_z == 0 && !requested) return true;
  DriverState& s = State();
  int buffering = s.buffer_pen_ups;
  s.buffer_pen_ups = 0;
  s.pen_state = 1;
  if (RunJobJog(JobWord(record, kWordJogOwner)) == 0) {
    SetAbort(1);
    return false;
  }
  // Buffering comes back as the device set it: a device that does not
  // buffer pen-up moves keeps sending them one by one.
  s.buffer_pen_ups = buffering;
  return true;
}

// Pen state assumed at the first move: the tool may be down at the start.
void SetPenStateAtStart() {
  DriverState& s = State();
  if (ZMoveUpDn()) s.pen_state = 1;
  int up_at_start = LoadedDeviceSettings().start.need_tool_up_at_start;
  if (up_at_start == 0) s.pen_state = 0;
  if (up_at_start == 1) s.pen_state = 1;
}

int FirstMove() { return LiftPen(); }

}  // namespace

int TES_API DEV_Initial(JobRecord record) {
  InitialSlot slot = Slots().Initial;
  DriverState& s = State();
  s.transport_pause = JobWord(record, kWordTransportPause);
  s.continuation = JobWord(record, kWordContinuation);
  int t = JobToolColumn(record);
  ReadJobSetup(record, t);
  if (s.continuation) s.buffer_pen_ups = 0;
  if (JobStarted()) return s.continuation;

  SetJobStarted(true);
  ResetJobStartState();
  LoadMoveControlValues(record, t);
  record.tool_column_selector = t;
  if (slot) slot(record);
  if (!RunJogIfWanted(record)) return 0;
  SetPenStateAtStart();
  return FirstMove();
}

extern "C" void TES_API TesJogAtJobStart(int32_t on) { RequestJobJog(on != 0); }

int TES_API DEV_DefInitial(JobRecord) {
  const JobStartSettings& start = LoadedDeviceSettings().start;
  if (!start.kdx_file.empty()) {
    FormatCommandText(LoadedTemplate(TemplateId::StartJob), start.kdx_file.c_str());
  } else {
    SendCommand(LoadedTemplate(TemplateId::StartJob));
  }
  bool init_before = SendInitBefore();
  if (init_before) SendCommand(LoadedTemplate(TemplateId::ToolInit));
  if (start.move_control != 0) DEV_SendMoveCtrl(Variables(), 0, kSendAtJobStart);
  if (!init_before) SendCommand(LoadedTemplate(TemplateId::ToolInit));
  SendCommand(LoadedTemplate(XYMoveAbs() ? TemplateId::AbsMove : TemplateId::RelMove));
  return 1;
}
