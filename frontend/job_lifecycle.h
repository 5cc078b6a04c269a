// The frame of an output job: DEV_Initial hands over the job record and
// starts the job, DEV_EndJob ends it. A job split into parts repeats both
// for each part, with the continuation flag (job word 96) set in all but
// the last part; a continuation part re-reads the settings and sends nothing.
#pragma once

#include <cstdint>

#include "tesout/job_record.h"
#include "platform/tes_api.h"

// Starts a job (or a continuation part of an open one): reads the settings
// for the job's tool column, calls the _Initial slot, runs the jog dialog
// when [Setup] "JOGZ" is set or the host asked for it, and makes the first pen-up move of length
// zero. Returns that move's result; the continuation flag when the job was
// already open; 0 when the jog dialog was cancelled (the job is aborted).
TES_EXPORT int TES_API DEV_Initial(JobRecord record);

// The host asks for the jog dialog at the next job start (its cut data
// record's Jog), as [Setup] "JOGZ" does for every job; 0 withdraws the
// request. The next DEV_Initial that starts a job takes it.
TES_EXPORT void TES_API TesJogAtJobStart(int32_t on);

// Ends the job: sends (or drops) the pending travel, then calls the _EndJob
// slot with `status`, or -1 when the job was aborted. Returns the slot's
// result, or the status when no job is open. With the continuation flag
// set the job stays open and nothing happens.
TES_EXPORT int TES_API DEV_EndJob(int32_t status);

