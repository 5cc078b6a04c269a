#include "apps/tesout/output_capture.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "transport/output_channel.h"

OutputCapture::~OutputCapture() { Discard(); }

bool OutputCapture::Open(const std::string& path, std::string* error) {
  path_ = path;
  temp_ = path + ".part";
  file_ = std::fopen(temp_.c_str(), "wb");
  if (file_ == nullptr) {
    *error = path + ": cannot create output file: " + std::strerror(errno);
    return false;
  }
  return true;
}

void OutputCapture::Install() { TsSetPort(&OutputCapture::Receive, reinterpret_cast<intptr_t>(this)); }

// The block holds a 16-bit byte count followed by the bytes.
void OutputCapture::Receive(const void* block, intptr_t self) {
  auto* capture = reinterpret_cast<OutputCapture*>(self);
  const auto* bytes = static_cast<const unsigned char*>(block);
  uint16_t count = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
  if (capture->file_ == nullptr) return;
  if (std::fwrite(bytes + 2, 1, count, capture->file_) != count) capture->failed_ = true;
  capture->bytes_ += count;
}

bool OutputCapture::Commit(std::string* error) {
  if (file_ == nullptr) return false;
  bool ok = !failed_ && std::fflush(file_) == 0 && !std::ferror(file_);
  ok = (std::fclose(file_) == 0) && ok;
  file_ = nullptr;
  if (!ok) {
    *error = path_ + ": error writing output file";
    std::remove(temp_.c_str());
    return false;
  }
  if (std::rename(temp_.c_str(), path_.c_str()) != 0) {
    *error = path_ + ": cannot rename output file into place: " + std::strerror(errno);
    std::remove(temp_.c_str());
    return false;
  }
  return true;
}

void OutputCapture::Discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
    std::remove(temp_.c_str());
  }
}
