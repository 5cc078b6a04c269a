// The formatter's debug lines go to the library's debug log (message type 0:
// stderr when TESOUT_DEBUG=1, framed "<<< text >>>").
#include "host/messages.h"
#include "base/safe_format.h"

void FormatDebugLine(const char* text) { ReportMessage(kMessageDebug, "%s", text != nullptr ? text : ""); }
