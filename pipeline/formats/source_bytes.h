// The bytes of a design, block by block from its DesignSource: the current
// source of the path when the job opened one (so every pass reads what the
// check read, hash-checked), else the file itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "pipeline/design_source.h"

class SourceBytes {
 public:
  // False with *error when the design cannot be opened.
  bool Open(const std::string& path, std::string* error);
  const std::string& path() const { return path_; }

  // The next byte (0..255), -1 at the end or on a read error (error()).
  int Next() {
    if (pos_ < block_.size()) return static_cast<unsigned char>(block_[pos_++]);
    return Refill() ? static_cast<unsigned char>(block_[pos_++]) : -1;
  }
  // The bytes of the current block not read yet, the next block when it is
  // used up; empty at the end or on a read error (error()). Consume says
  // how many of them were taken.
  std::string_view Peek() {
    if (pos_ >= block_.size() && !Refill()) return {};
    return std::string_view(block_).substr(pos_);
  }
  void Consume(std::size_t count) { pos_ += count; }
  // Up to size bytes into out; 0 at the end, -1 on a read error.
  long Read(char* out, std::size_t size);
  // The bytes read so far.
  long long offset() const { return consumed_ + static_cast<long long>(pos_); }
  // The bytes after those read so far; -1 when unknown. (The design's size
  // is asked once.)
  long long Remaining() const;
  // The first bytes of the design (for telling its format), without
  // consuming them.
  std::string Head(std::size_t size);
  const std::string& error() const { return error_; }

 private:
  bool Refill();

  DesignSource own_;
  DesignSource* source_ = nullptr;
  std::string path_;
  std::string block_;
  std::size_t pos_ = 0, index_ = 0;
  long long consumed_ = 0;  // bytes of the blocks before block_
  static constexpr long long kSizeNotAsked = -2;
  mutable long long size_ = kSizeNotAsked;  // the design's size; -1 unknown
  bool at_end_ = false;
  std::string error_;
};
