// The built tesout-spooler as a child process of a test, and the bounded
// waits the spooling tests use for what another process does.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

// The built spooler program.
std::string SpoolerProgram();

class SpoolerProcess {
 public:
  // Starts `tesout-spooler --base BASE --spool-dir DIR --foreground
  // --log LOG` plus extra arguments, with TESOUT_DEBUG=1 and its stderr
  // (the debug lines) in `debug_path`.
  SpoolerProcess(const std::string& base, const std::string& spool_dir, const std::string& log,
                 const std::string& debug_path, const std::vector<std::string>& extra = {});
  // Stops it (SIGTERM, then SIGKILL when it has not ended within 20 s).
  ~SpoolerProcess();
  SpoolerProcess(const SpoolerProcess&) = delete;
  SpoolerProcess& operator=(const SpoolerProcess&) = delete;

  pid_t pid() const { return pid_; }
  // Sends SIGTERM and waits (at most timeout_ms) for the exit. True with
  // the exit status when it exited by itself.
  bool Stop(int timeout_ms, int* status);
  // Waits (at most timeout_ms) for the process to end by itself.
  bool WaitForExit(int timeout_ms, int* status);

 private:
  pid_t pid_ = -1;
};

// Polls condition every few milliseconds until it holds or timeout_ms
// passed; returns its last value. A bound for events, not a measurement.
bool WaitUntil(const std::function<bool()>& condition, int timeout_ms);

// Lines of a text file that contain part.
std::vector<std::string> FileLinesWith(const std::string& path, const std::string& part);
