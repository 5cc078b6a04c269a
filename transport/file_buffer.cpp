/*
 * Collects writes to one regular file in a single static 64 KiB block. StartFileBuffer picks the
 * descriptor, and writes to others pass straight through; EndFileBuffer must run before the
 * descriptor is closed, or the buffered tail is lost.
 */
#include "transport/file_buffer.h"

#include <sys/stat.h>

#include <cstring>

#include "transport/channel_files.h"

namespace transport {
namespace {

constexpr std::size_t kFileBufferSize = 64 * 1024;

struct FileBuffer {
  int fd = -1;  // -1: not buffering
  std::size_t used = 0;
  char bytes[kFileBufferSize];
};
FileBuffer g_buffer;

}  // namespace

void StartFileBuffer(int fd) {
  struct stat st;
  g_buffer.used = 0;
  g_buffer.fd = fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? fd : -1;
}

bool FileBufferActive(int fd) { return fd >= 0 && fd == g_buffer.fd; }

bool FlushFileBuffer() {
  if (g_buffer.fd < 0 || g_buffer.used == 0) return true;
  std::size_t used = g_buffer.used;
  // Emptied before the write, so a block that fails is dropped and not sent again.
  g_buffer.used = 0;
  return WriteAll(g_buffer.fd, g_buffer.bytes, used) == used;
}

std::size_t BufferedWrite(int fd, const char* data, std::size_t count) {
  if (!FileBufferActive(fd)) return WriteAll(fd, data, count);
  // With 65000 bytes used, 536 are free, so a count of 1000 flushes first. Flushing before a
  // direct write of an oversized block keeps the bytes in order.
  if (count > kFileBufferSize - g_buffer.used) {
    if (!FlushFileBuffer()) return 0;
    if (count > kFileBufferSize) return WriteAll(fd, data, count);
  }
  std::memcpy(g_buffer.bytes + g_buffer.used, data, count);
  g_buffer.used += count;
  return count;
}

bool EndFileBuffer() {
  bool ok = FlushFileBuffer();
  g_buffer.fd = -1;
  return ok;
}

}  // namespace transport
