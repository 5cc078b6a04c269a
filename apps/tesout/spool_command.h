// `tesout spool` and `tesout plot --wait`: the spooled jobs of a base
// directory with their state (waiting, sending, sent, failed and why), a
// failed job sent again, a job cancelled, and the wait for a job the
// spooler sends. The jobs are those of the local spool directory and of
// every device's [Port Setup] "RemoteSpool" (or of the folder given).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Runs `tesout spool ACTION [NAME]` (list, show NAME, retry NAME, cancel
// NAME) on the spool directories of base_dir, or on spool_dir alone when
// it is not empty. Returns 0, 1 with *error (no such job, refused), 2 with
// *error for a usage error.
int RunSpoolCommand(const std::vector<std::string>& operands, const std::string& base_dir, const std::string& spool_dir,
                    std::FILE* out, std::string* error);

// The spool name of the job this process spooled last ("" none).
std::string LastSpooledJobName();

// Waits until the spooler has sent the job this process spooled last (a
// job of base_dir) or its sending failed. Returns 0 when sent (one line on
// stderr says so), 1 with *error ("SPL1A2B.TMP: failed: REASON") when it
// failed, when no spooler runs to send it, or when a signal ended the wait.
// Blocks for as long as the job waits.
int WaitForSpooledJob(const std::string& base_dir, std::string* error);
