// The job-started flag of the driver state: set between the first
// DEV_Initial of a job and DEV_EndJob; every DEV_Load clears it.
#pragma once

// True while a job is open.
bool JobStarted();
// Sets or clears the flag (the job lifecycle sets it, DEV_Load clears it).
void SetJobStarted(bool started);
