// A design opened once for every pass of a job (the check, then one play
// per copy or tile). A regular file is kept open, so a file renamed over
// it later is never read; anything else that can be read (a pipe, a FIFO,
// process substitution, a terminal) is copied once into a private unlinked
// temporary file of bounded size. Each block of the file is hashed when it
// is first read and checked whenever it is read again, so a later pass
// never sends what the check did not see.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The longest design line (characters, without the newline).
inline constexpr std::size_t kMaxDesignLine = 4096;

class DesignSource {
 public:
  static constexpr std::size_t kBlockBytes = 65536;
  // The most bytes read from a pipe into the private copy.
  static constexpr long long kMaxPipedBytes = 1LL << 30;

  DesignSource() = default;
  ~DesignSource();
  DesignSource(const DesignSource&) = delete;
  DesignSource& operator=(const DesignSource&) = delete;

  // Opens the design at path; false with *error ("<path>: is a directory",
  // "<path>: cannot open design: ...", a pipe's size limit or NUL byte).
  // May block until a FIFO has a writer and the writer has finished.
  bool Open(const std::string& path, std::string* error);
  // The bytes as a design named `name` (tests and the fuzzer).
  bool OpenBytes(const std::string& name, const std::string& bytes, std::string* error);
  const std::string& path() const { return path_; }

  // Reads block `index` (kBlockBytes from index * kBlockBytes; shorter or
  // empty at the end) into *out. False with *error on a read error or when
  // the block is not what its first reading found.
  bool ReadBlock(std::size_t index, std::string* out, std::string* error);

  // The design's size in bytes (that of the private copy for a stream);
  // -1 when it cannot be told.
  long long Size() const;

  // False with *error when the file was written to since it was opened
  // (its size or modification time differ); a private copy never is.
  bool Unchanged(std::string* error) const;

  // While this source lives, DesignReader::Open(path) of its path reads it.
  void MakeCurrent();
  // The current source for path, null when none.
  static DesignSource* CurrentFor(const std::string& path);

 private:
  bool CopyStream(int from, std::string* error);
  bool CreatePrivateFile(std::string* error);

  int fd_ = -1;
  bool private_copy_ = false;
  std::string path_;
  struct stat opened_ {};
  std::vector<uint64_t> block_hashes_;  // of every block read so far, in order
};

// The current design's Unchanged(); true when no design is current.
bool CurrentDesignUnchanged(std::string* error);
