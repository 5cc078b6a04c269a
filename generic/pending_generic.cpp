#include "generic/pending_generic.h"

#include "platform/pending.h"
#include "transport/output_channel.h"

extern "C" {
TES_WEAK int32_t SetAbort(int32_t) { TesPending("SetAbort"); }
TES_WEAK int sendstr(const char*) { TesPending("sendstr"); }
}
TES_WEAK bool InRecordingMode() { TesPending("InRecordingMode"); }
