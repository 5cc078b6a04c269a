#include "pipeline/formats/source_bytes.h"

#include <algorithm>
#include <cstring>

bool SourceBytes::Open(const std::string& path, std::string* error) {
  path_ = path;
  source_ = DesignSource::CurrentFor(path);
  if (source_ == nullptr) {
    if (!own_.Open(path, error)) return false;
    source_ = &own_;
  }
  return true;
}

bool SourceBytes::Refill() {
  while (pos_ >= block_.size()) {
    if (at_end_ || source_ == nullptr) return false;
    consumed_ += static_cast<long long>(block_.size());
    if (!source_->ReadBlock(index_, &block_, &error_)) {
      block_.clear();
      pos_ = 0;
      at_end_ = true;
      return false;
    }
    at_end_ = block_.size() < DesignSource::kBlockBytes;
    pos_ = 0;
    ++index_;
  }
  return true;
}

long SourceBytes::Read(char* out, std::size_t size) {
  if (pos_ >= block_.size() && !Refill()) return error_.empty() ? 0 : -1;
  std::size_t n = std::min(size, block_.size() - pos_);
  std::memcpy(out, block_.data() + pos_, n);
  pos_ += n;
  return static_cast<long>(n);
}

long long SourceBytes::Remaining() const {
  if (size_ == kSizeNotAsked) size_ = source_ == nullptr ? -1 : source_->Size();
  return size_ < 0 ? -1 : std::max(0LL, size_ - offset());
}

std::string SourceBytes::Head(std::size_t size) {
  if (pos_ >= block_.size()) Refill();
  return block_.substr(pos_, size);
}
