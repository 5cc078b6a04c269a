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
// when [Setup] "JOGZ" is set, and makes the first pen-up move of length
// zero. Returns that move's result; the continuation flag when the job was
// already open; 0 when the jog dialog was cancelled (the job is aborted).
TES_EXPORT int TES_API DEV_Initial(JobRecord record);

// Ends the job: sends (or drops) the pending travel, then calls the _EndJob
// slot with `status`, or -1 when the job was aborted. Returns the slot's
// result, or the status when no job is open. With the continuation flag
// set the job stays open and nothing happens.
TES_EXPORT int TES_API DEV_EndJob(int32_t status);

