// The spooler's log: one line per job (file, port, bytes, time, result) on
// stderr or in a log file, and debug lines on stderr when the environment
// sets TESOUT_DEBUG=1.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

class SpoolerLog {
 public:
  ~SpoolerLog();
  // Appends to path (empty: stderr). False with *error when it cannot.
  bool Open(const std::string& path, std::string* error);
  // A line of its own (program messages).
  void Line(const std::string& text);
  // The job line: "SPL1A2B.TMP port COM1:9600,n,8,1 bytes 1234 time 0.52 s sent".
  void Job(const std::string& file, const std::string& port, int64_t bytes, double seconds, const std::string& result);
  // A debug line, framed "<<< text >>>".
  void Debug(const std::string& text);

 private:
  std::FILE* out_ = nullptr;
  bool debug_ = false;
};
