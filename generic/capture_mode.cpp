/*
 * Keeps the capture switch in the shared driver state as 1 or 0.
 */
#include "generic/capture_mode.h"

#include "frontend/driver_state.h"

void SetCaptureMode(bool on) { State().capture_mode = on ? 1 : 0; }

bool CaptureMode() { return State().capture_mode != 0; }
