// A program running beside the test, for the end-to-end cases that need to
// act while it runs (signals, FIFOs, sockets) or give it other standard
// streams than RunProcess does.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "support/e2e_process.h"

struct ChildStreams {
  std::string stdin_path = "/dev/null";  // read as standard input; "" for stdin_data
  std::string stdin_data;                 // written through a pipe when stdin_path is ""
  std::string stdout_path;                // standard output goes there; "" captures it
};

class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();  // kills a child still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts program with args (environment as RunProcess gives it); false
  // when it cannot be started.
  bool Start(const std::string& program, const std::vector<std::string>& args,
             const ChildStreams& streams = ChildStreams());
  void Signal(int signal_number);
  pid_t pid() const { return pid_; }
  // Waits for the end, collecting stdout and stderr; a child still running
  // after timeout_ms is killed (timed_out set).
  ProcessResult Wait(int timeout_ms = 60000);

 private:
  pid_t pid_ = -1;
  int out_fd_ = -1, err_fd_ = -1;
};
