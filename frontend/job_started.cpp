/*
 * Keeps one module-wide flag, false until a job start sets it.
 */
#include "frontend/job_started.h"

namespace {
bool g_job_started = false;
}  // namespace

bool JobStarted() { return g_job_started; }
void SetJobStarted(bool started) { g_job_started = started; }
