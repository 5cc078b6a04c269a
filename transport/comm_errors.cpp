#include "transport/comm_errors.h"

#include "host/host.h"
#include "platform/ui/win_constants.h"
#include "resources/comm_strings.h"
#include "resources/module_instance.h"
#include "transport/abort_flag.h"
#include "transport/comm_functions.h"
#include "transport/output_channel.h"

namespace transport {
namespace {

constexpr int kLastReportedBit = 13;
constexpr int kErrorTextSize = 100;

// Shows the text of error bit `bit`; Cancel aborts the job.
void ShowLineError(int bit) {
  char text[kErrorTextSize] = {};
  host::TLoadString(resources::LibraryInstance(), resources::kCommErrorTextBase + bit, text, sizeof text);
  if (text[0] == '\0') return;
  int answer = host::TMessageBox(host::GetWindowHandle(1), text, "(*v*)COM Port Error",
                                 MB_RETRYCANCEL | MB_ICONEXCLAMATION);
  if (answer == IDCANCEL) SetAbort(1);
}

}  // namespace

comm::LineStatus& ChannelLineStatus() {
  static comm::LineStatus status;
  return status;
}

int ReportCommErrors(int port_id, uint32_t mask) {
  uint32_t errors = GetCommError(port_id, &ChannelLineStatus());
  if (errors & comm::kErrorRxOverflow) FlushComm(Channel().port_id, 1);
  if ((errors & mask) != 0) {
    for (int bit = 0; bit <= kLastReportedBit; ++bit) {
      if (errors & mask & (1u << bit)) ShowLineError(bit);
    }
  }
  return static_cast<int>(errors & 0xFFFF);
}

}  // namespace transport
