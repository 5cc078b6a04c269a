/*
 * Weak definitions give way at link time to ordinary ones of the same name.
 */
#include "generic/pending_generic.h"

#include "platform/pending.h"

extern "C" {
TES_WEAK int SetAbort(int) { TesPending("SetAbort"); }
TES_WEAK int sendstr(const char*) { TesPending("sendstr"); }
}
TES_WEAK bool InRecordingMode() { TesPending("InRecordingMode"); }
