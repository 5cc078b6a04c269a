// An output file written in large blocks: bytes collect in a 64 KiB
// buffer and go out with one write when it is full or the file closes.
#pragma once

#include <cstddef>
#include <string>

class BufferedFile {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  BufferedFile() = default;
  ~BufferedFile();
  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;

  // Creates (truncates) the file; false when it cannot.
  bool Open(const std::string& path);
  // Room for at least `most` bytes at the returned pointer; Commit(n) keeps n of them.
  char* Reserve(std::size_t most) {
    if (kBufferSize - used_ < most) WriteBuffer();
    return buffer_ + used_;
  }
  void Commit(std::size_t n) { used_ += n; }
  void Append(const char* data, std::size_t n);
  // Writes what is buffered and closes; false when any write failed.
  bool Close();
  long long bytes() const { return bytes_; }

 private:
  void WriteBuffer();
  int fd_ = -1;
  bool failed_ = false;
  std::size_t used_ = 0;
  long long bytes_ = 0;
  char buffer_[kBufferSize];
};
