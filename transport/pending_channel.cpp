// Weak placeholders for what the output channel calls in subsystems not
// linked in yet; the real definitions replace them.
#include "platform/pending.h"
#include "transport/channel_deps.h"

extern "C" TES_WEAK int TES_API DEV_EndJob(int32_t) { TesPending("DEV_EndJob"); }

// --- the serial layer and the abort dialog
extern "C" TES_WEAK int TES_API OpenComPort(int, int, int, int, int, int) { TesPending("OpenComPort"); }
extern "C" TES_WEAK int TES_API CloseComPort(int) { TesPending("CloseComPort"); }
extern "C" TES_WEAK int TES_API ControlChar(int, int) { TesPending("ControlChar"); }
extern "C" TES_WEAK void TES_API CreateAbortDlg(HWND) { TesPending("CreateAbortDlg"); }
extern "C" TES_WEAK int TES_API DestroyAbortDlg(HWND) { TesPending("DestroyAbortDlg"); }
TES_WEAK transport::PortSendOutcome transport::SendToComPort(const char*, int) { TesPending("SendToComPort"); }
TES_WEAK int transport::ReportCommErrors(int, uint32_t) { TesPending("ReportCommErrors"); }
