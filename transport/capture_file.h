// The file a capture writes: only the file the caller named, created anew
// (an existing regular file is replaced by a new one; a link, a device, a
// FIFO or a directory of that name is refused), written one whole record
// at a time so a capture that ends anywhere leaves no half record.
#pragma once

#include <cstddef>
#include <cstdint>

namespace transport {

class CaptureFile {
 public:
  CaptureFile() = default;
  ~CaptureFile();
  CaptureFile(const CaptureFile&) = delete;
  CaptureFile& operator=(const CaptureFile&) = delete;

  // Creates the file. False (errno kept) when it cannot be created.
  bool Create(const char* path);
  // Appends one record; on a short write the file is cut back to the
  // records written before and false returned.
  bool Append(const void* record, std::size_t size);
  void Close();
  int64_t size() const { return size_; }  // bytes of whole records written

 private:
  int fd_ = -1;
  int64_t size_ = 0;
};

}  // namespace transport
