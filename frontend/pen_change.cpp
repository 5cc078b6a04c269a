#include "frontend/pen_change.h"

#include <cstddef>

#include "generic/default_handlers.h"
#include "frontend/driver_state.h"
#include "generic/generic_config.h"
#include "base/safe_format.h"
#include "generic/send_command.h"

namespace {

// Left to us: the SetPen expansion is made in 20 bytes; a longer expansion
// is cut to 19 characters (the formatter never writes past the buffer).
constexpr std::size_t kSetPenBytes = 20;

}  // namespace

int TES_API DEV_ChangePen(int32_t pen, int32_t) {
  State().requested_pen = pen;
  return pen;
}

int TES_API DEV_DefChangePen(int32_t pen, int32_t) {
  char command[kSetPenBytes];
  SafeFormat(command, sizeof command, LoadedTemplate(TemplateId::SetPen), {FormatArg::Int(pen)});
  return SendCommand(command);
}
