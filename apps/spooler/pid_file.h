// The spooler's pid file in its base directory, where the library looks
// for a running spooler. The file stays write-locked while the spooler
// runs, so a second spooler on the same base finds it taken; a file left
// by a spooler that died is not locked and is taken over.
#pragma once

#include <string>

class PidFile {
 public:
  PidFile() = default;
  ~PidFile();
  PidFile(const PidFile&) = delete;
  PidFile& operator=(const PidFile&) = delete;

  // Takes the pid file and writes this process's pid into it. False with
  // *taken set when another spooler holds it, or with *error otherwise.
  bool Acquire(const std::string& path, bool* taken, std::string* error);
  // Gives the pid file up (removed, unlocked): the library then starts a
  // new spooler for the next job.
  void Release();

 private:
  std::string path_;
  int fd_ = -1;
};
