#include "transport/comm_errors.h"

#include "host/host.h"
#include "platform/ui/win_constants.h"
#include "resources/comm_strings.h"
#include "platform/ui/resources/module_instance.h"
#include "transport/abort_flag.h"
#include "transport/comm_functions.h"
#include "transport/output_channel.h"

namespace transport {
namespace {

constexpr int kLastReportedBit = 13;
constexpr int kErrorTextSize = 100;

constexpr int kBreakBit = 4;
constexpr int kCtsTimeoutBit = 5;
constexpr int kDsrTimeoutBit = 6;
constexpr int kTxFullBit = 8;

// Shows the text of error bit `bit` (Retry/Cancel, with the default button
// of `default_button`). Returns the answer; 0 when the bit has no text.
int ShowLineErrorBox(int bit, unsigned default_button) {
  char text[kErrorTextSize] = {};
  host::TLoadString(resources::LibraryInstance(), resources::kCommErrorTextBase + bit, text, sizeof text);
  if (text[0] == '\0') return 0;
  return host::TMessageBox(host::GetWindowHandle(1), text, "(*v*)COM Port Error",
                           MB_RETRYCANCEL | MB_ICONEXCLAMATION | default_button);
}

// Shows the text of error bit `bit`; Cancel aborts the job.
void ShowLineError(int bit) {
  if (ShowLineErrorBox(bit, MB_DEFBUTTON1) == IDCANCEL) SetAbort(1);
}

// The far end closed the line. One box while the job runs; Retry looks at
// the line again, and a line still gone ends the job like Cancel does. A
// line gone is shown once for each opening of the port.
bool g_hang_up_reported = false;

void ReportHangUp(int port_id) {
  if (GetAbortFlag() != 0 || g_hang_up_reported) {
    SetAbort(1);
    return;
  }
  int answer = ShowLineErrorBox(kBreakBit, MB_DEFBUTTON1);
  comm::LineStatus again;
  GetCommError(port_id, &again);
  if (answer != IDRETRY || again.hung_up) {
    g_hang_up_reported = true;
    SetAbort(1);
  }
}

}  // namespace

void ForgetReportedHangUp() { g_hang_up_reported = false; }

comm::LineStatus& ChannelLineStatus() {
  static comm::LineStatus status;
  return status;
}

int ReportCommErrors(int port_id, uint32_t mask) {
  uint32_t errors = GetCommError(port_id, &ChannelLineStatus());
  if (ChannelLineStatus().hung_up) {
    ReportHangUp(port_id);
    return static_cast<int>(errors & 0xFFFF);
  }
  if (errors & comm::kErrorRxOverflow) FlushComm(Channel().port_id, 1);
  if ((errors & mask) != 0) {
    for (int bit = 0; bit <= kLastReportedBit; ++bit) {
      if (errors & mask & (1u << bit)) ShowLineError(bit);
    }
  }
  return static_cast<int>(errors & 0xFFFF);
}

bool AskAboutStall(uint32_t holds) {
  int bit = (holds & comm::kHoldCts) ? kCtsTimeoutBit : (holds & comm::kHoldDsr) ? kDsrTimeoutBit : kTxFullBit;
  if (ShowLineErrorBox(bit, MB_DEFBUTTON2) == IDRETRY) return true;
  SetAbort(1);
  return false;
}

}  // namespace transport
