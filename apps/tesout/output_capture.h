// --output: the job's bytes go to a file through the channel's send
// callback, written under a temporary name and renamed into place only when
// the job succeeded, so a failed job never leaves a file claiming success.
#pragma once

#include <cstdio>
#include <string>

class OutputCapture {
 public:
  ~OutputCapture();
  // Creates <path>.part; false with *error set when it cannot.
  bool Open(const std::string& path, std::string* error);
  // Installs the send callback (TsSetPort); EndPrinter removes it.
  void Install();
  // Keeps the file: flush, close, rename. False with *error on a write error.
  bool Commit(std::string* error);
  // Drops the temporary file.
  void Discard();
  long long bytes() const { return bytes_; }

 private:
  static void Receive(const void* block, intptr_t self);

  std::FILE* file_ = nullptr;
  std::string path_, temp_;
  long long bytes_ = 0;
  bool failed_ = false;
};
