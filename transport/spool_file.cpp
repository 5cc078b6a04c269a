#include "transport/spool_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "tesout/win_types.h"
#include "transport/channel_files.h"
#include "transport/channel_messages.h"
#include "transport/spool_directory.h"
#include "transport/spool_header.h"
#include "transport/spool_lock.h"
#include "transport/spool_name.h"
#include "transport/spooler_finder.h"

namespace transport {
namespace {

SpoolState g_spool;

uint64_t NowNs() {
  struct timespec t = {};
  clock_gettime(CLOCK_REALTIME, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

// The system's text for errno, in a box of no owner with the application's name.
void ShowSystemError(int error) {
  char text[256];
  std::snprintf(text, sizeof text, "%s", std::strerror(error));
  ShowChannelBox(nullptr, text, nullptr, kBoxOk);
}

// The new range is locked before the old one is released, so the file is not without a lock in
// between. With lock_start 0 and 16384 bytes written, the lock moves to 16383 and bytes 0 to 16382
// become readable. The new start is at least lock_start + 5120, so the ranges do not overlap and
// the unlock cannot free the new one.
void SlideLock() {
  SpoolState& s = g_spool;
  if (!s.sliding_lock || s.bytes_written <= s.lock_start + kSpoolLockBytes) return;
  int64_t start = s.bytes_written - 1;
  LockSpoolRange(s.file, start, kSpoolLockBytes, true);
  UnlockSpoolRange(s.file, s.lock_start, kSpoolLockBytes);
  s.lock_start = start;
}

// One system write at the end of the file, then the lock follows.
void WriteNow(const void* bytes, std::size_t count) {
  SpoolState& s = g_spool;
  std::size_t wrote = WriteAll(s.file, bytes, count);
  if (wrote < count) s.write_failed = true;
  // Counts what actually arrived, so the lock and the body length stay true to the file after a
  // short write.
  s.bytes_written += static_cast<int64_t>(wrote);
  SlideLock();
}

bool WriteHeader(const OutputJobRecord& job) {
  SpoolHeaderField fields[12];
  int n = SpoolHeaderFields(job, fields);
  for (int i = 0; i < n; ++i) {
    WriteSpool(fields[i].bytes, fields[i].size);
  }
  WriteSpool("\r\n", 2);
  // The header reaches the file at once; a write that fails shows here.
  return FlushSpool();
}

}  // namespace

SpoolState& Spool() { return g_spool; }

int OpenSpoolFile(const OutputJobRecord& job) {
  SpoolState& s = g_spool;
  const bool local = job.spool_directory[0] == '\0';
  std::string dir = local ? LocalSpoolDirectory()
                          : std::string(job.spool_directory, strnlen(job.spool_directory, sizeof job.spool_directory));
  s.file = -1;
  s.path.clear();
  s.last_job.clear();
  s.bytes_written = 0;
  s.lock_start = 0;
  s.write_failed = false;
  s.pending.clear();
  s.record_mode = job.spool_record_mode;
  s.sliding_lock = job.hold_spool_lock == 0;

  if (local) {
    std::string fault = SpoolDirectoryFault(dir, true);
    if (!fault.empty()) {
      ShowChannelBox(nullptr, (dir + ": not usable as the spool directory: " + fault).c_str(), nullptr, kBoxOk);
      return 0;
    }
  }
  CreatedSpoolFile created = CreateSpoolFile(dir);
  if (created.fd < 0) {
    ShowSystemError(created.error);
    return 0;
  }
  s.file = created.fd;
  s.path = created.path;
  s.last_job = created.path;
  if (!WriteHeader(job)) return 0;
  if (local && s.spooler == 0) s.spooler = FindSpooler(SpoolerProgramDirectory());
  return 1;
}

bool FlushSpool() {
  SpoolState& s = g_spool;
  if (!s.pending.empty()) {
    WriteNow(s.pending.data(), s.pending.size());
    // Cleared even after a short write: the lost bytes are not tried again.
    s.pending.clear();
  }
  return !s.write_failed;
}

std::size_t WriteSpool(const void* bytes, std::size_t count) {
  SpoolState& s = g_spool;
  if (count == 0) return 0;
  if (s.file < 0) {
    s.write_failed = true;
    return 0;
  }
  // Waiting bytes go out first to keep the order: with 16000 pending, 500 more would make 16500,
  // so the 16000 are written and the 500 wait. A block of 16384 or more then goes straight to the
  // file.
  if (s.pending.size() + count > kSpoolBufferBytes) FlushSpool();
  if (count >= kSpoolBufferBytes) {
    WriteNow(bytes, count);
  } else {
    if (s.pending.capacity() < kSpoolBufferBytes) s.pending.reserve(kSpoolBufferBytes);
    s.pending.append(static_cast<const char*>(bytes), count);
  }
  return count;
}

std::size_t WriteSpoolData(const char* data, std::size_t count) {
  if (g_spool.record_mode != kSpoolRecordModeEscaped) return WriteSpool(data, count);
  std::size_t total = 0, piece = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (static_cast<unsigned char>(data[i]) != kSpoolControl) continue;
    // The piece ends with the caret itself, which is the record's first byte; the next two follow.
    // The byte after the caret is also sent again as ordinary data: "a^b" becomes "a^", "^b", "b",
    // five bytes for three.
    total += WriteSpool(data + piece, i + 1 - piece);
    const char record[2] = {static_cast<char>(kSpoolControl), i + 1 < count ? data[i + 1] : '\0'};
    total += WriteSpool(record, sizeof record);
    piece = i + 1;
  }
  total += WriteSpool(data + piece, count - piece);
  return total;
}

int WriteSpoolControl(int code, int value) {
  if (g_spool.record_mode != kSpoolRecordModeEscaped) return 0;
  const char record[3] = {static_cast<char>(kSpoolControl), static_cast<char>(code), static_cast<char>(value)};
  WriteSpool(record, sizeof record);
  FlushSpool();
  return 0;
}

int CloseSpoolFile() {
  SpoolState& s = g_spool;
  bool flushed = true;
  if (s.file >= 0) {
    flushed = FlushSpool();
    // Without a whole header there is no place for the mark. The body length leaves the header
    // out: 1255 bytes written give 1000.
    if (!s.write_failed && s.bytes_written >= static_cast<int64_t>(kSpoolHeaderSize)) {
      std::string mark = BuildCompletionMark(static_cast<uint64_t>(s.bytes_written) - kSpoolHeaderSize, NowNs());
      // Written before the lock goes: a reader that finds the lock gone sees the mark.
      (void)!pwrite(s.file, mark.data(), mark.size(), static_cast<off_t>(kSpoolMarkAt));
    }
    UnlockSpoolRange(s.file, s.lock_start, kSpoolLockBytes);
    close(s.file);
  }
  s.file = -1;
  s.pending.clear();
  s.spooler = 0;
  return flushed ? 1 : 0;
}

}  // namespace transport
