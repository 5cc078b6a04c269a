// Capture mode: while the command translation runs, FormatCommand writes its
// expansion into the template it was given instead of sending it.
#pragma once

void SetCaptureMode(bool on);
bool CaptureMode();
