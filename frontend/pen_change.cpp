#include "tesout/job.h"

#include <cstddef>

#include "generic/default_handlers.h"
#include "frontend/driver_state.h"
#include "generic/generic_config.h"
#include "base/safe_format.h"
#include "generic/send_command.h"
#include "generic/template_check.h"

int TES_API DEV_ChangePen(int32_t pen, int32_t) {
  State().requested_pen = pen;
  return pen;
}

int TES_API DEV_DefChangePen(int32_t pen, int32_t) {
  // A longer expansion is cut to the buffer (the device check refuses such a template).
  char command[kSetPenCommandBytes];
  SafeFormat(command, sizeof command, LoadedTemplate(TemplateId::SetPen), {FormatArg::Int(pen)});
  return SendCommand(command);
}
