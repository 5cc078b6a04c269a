// The spooler's work: watches its spool directories (inotify, and a rescan
// every second for file systems that send no events, such as NFS), sends
// one job at a time to its port, completed jobs in the order they were
// completed before a job that is still being written, removes each file
// once its last byte went out, and moves a file whose writer died without
// completing it aside as SPLxxxx.TMP.broken (one that could not be sent as
// SPLxxxx.TMP.failed). Only the spooler's user's jobs are sent: a directory
// others may write to and another user's spool file are skipped.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "apps/spooler/spooler_log.h"

struct SpoolerOptions {
  std::string base_dir;                 // the substitute host's base directory
  std::vector<std::string> spool_dirs;  // watched; default: the local spool directory (transport/spool_directory.h)
  std::string log_path;                 // job lines; empty: stderr
  bool once = false;                    // exit when no spool file is left
  bool foreground = false;              // do not detach
  int idle_exit_s = 600;                // s with nothing to send before it exits; 0: never
};

// Runs until stop is set (or, with once, until no spool file is left, or
// until the base directory is gone, or once nothing was there to send for
// idle_exit_s seconds: *went_idle is set then).
// Returns 0, or 1 when no directory could be watched.
int RunSpooler(const SpoolerOptions& options, SpoolerLog& log, const std::atomic<bool>& stop,
               bool* went_idle = nullptr);
