// A CUPS server of the test's own: cupsd with its configuration, spool,
// state and log folders under a new temporary directory, listening only on
// 127.0.0.1 at a port of its own, with no access control (nothing but this
// machine can reach it). Queues are created with lpadmin. The server dies
// with the test program (parent-death signal) and is stopped by the
// destructor; every wait is bounded.
//
// A queue writes to a file in the directory. cupsd writes nothing to a
// file device without a filter, so such a queue carries a small PPD whose
// only filter (gziptoany) passes the raw document through unchanged.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

class PrivateCupsd {
 public:
  // True when cupsd and lpadmin are installed.
  static bool Installed();

  // Prepares the directory and a free loopback port; does not start.
  PrivateCupsd();
  ~PrivateCupsd();
  PrivateCupsd(const PrivateCupsd&) = delete;
  PrivateCupsd& operator=(const PrivateCupsd&) = delete;

  // Starts (or starts again) the server and waits until it accepts
  // connections (at most 30 s). False with *error (the server's log) when
  // it did not come up.
  bool Start(std::string* error);
  // Stops the server (SIGTERM, then SIGKILL after 15 s) and reaps it.
  void Stop();
  bool running() const { return pid_ > 0; }

  int port() const { return port_; }
  // "127.0.0.1:PORT", for CUPS_SERVER and lpadmin -h.
  std::string server() const;
  const std::string& dir() const { return dir_; }
  // The file a queue added with AddFileQueue writes to.
  std::string DeviceFile(const std::string& queue) const;

  // Runs a CUPS command line program (lpadmin, cupsdisable, cupsreject...)
  // against this server. Returns its exit status; its output in *output.
  int Command(const std::vector<std::string>& argv, std::string* output = nullptr) const;
  // A queue writing into DeviceFile(queue). False with *error on failure.
  bool AddFileQueue(const std::string& queue, std::string* error);
  // A raw queue sending its jobs on to device_uri (ipp://...); a job that
  // could not be sent is tried again rather than stopping the queue.
  bool AddForwardQueue(const std::string& queue, const std::string& device_uri, std::string* error);

  // The state of a job (IPP job-state: 3 pending ... 7 canceled, 8
  // aborted, 9 completed); 0 when it cannot be read.
  int JobState(int job_id) const;
  // The job's name (job-name), "" when it cannot be read.
  std::string JobName(int job_id) const;
  // Waits until the job is canceled, aborted or completed (at most
  // timeout_ms); returns its last state.
  int WaitForJobEnd(int job_id, int timeout_ms) const;
  // Waits until the job is being processed and its queue reports a
  // message (a device that cannot be reached); true when that came.
  bool WaitForProcessingWithMessage(int job_id, const std::string& queue, int timeout_ms) const;
  // The highest job id the server has given, 0 when none.
  int LastJobId() const;
  // The server's error log.
  std::string Log() const;

 private:
  void WriteConfiguration();
  bool Accepting() const;

  std::string dir_;
  int port_ = 0;
  pid_t pid_ = -1;
};

// Sets CUPS_SERVER for the life of the object, restoring it afterwards.
class CupsServerScope {
 public:
  explicit CupsServerScope(const std::string& server);
  ~CupsServerScope();
  CupsServerScope(const CupsServerScope&) = delete;
  CupsServerScope& operator=(const CupsServerScope&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

// A loopback port on which nothing listens now.
int UnusedLoopbackPort();
