#include "transport/recording_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "transport/current_record.h"
#include "host/host.h"
#include "tesout/win_types.h"
#include "transport/channel_files.h"
#include "transport/channel_messages.h"
#include "transport/comm_functions.h"
#include "transport/job_output_file.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"

namespace transport {
namespace {

// Longest label plus text that is recorded uncut, and the cut length.
constexpr std::size_t kRecordedLineMax = 80;
constexpr std::size_t kRecordedCut = 79;

// Records collect here and reach the file a block at a time (when the block
// is full and when the file closes): one write per record made recording a
// write-bound job. Nothing reads the file while the channel records.
unsigned char g_block[kRecordingBlockRecords * sizeof(NcCommandRecord)];
std::size_t g_block_used = 0;  // bytes
bool g_block_failed = false;   // a block of this recording could not be written
off_t g_written = 0;           // bytes of this recording in the file

// The kernel starts writing the block just written to the disk while the
// job goes on, so that the flush when the file is kept finds little left.
void StartWriteback(int fd, off_t at, std::size_t n) {
  sync_file_range(fd, at, static_cast<off_t>(n), SYNC_FILE_RANGE_WRITE);
}

// Writes the collected records; on a short write shows the "Read Error" box
// (recording goes on) and gives an OS failure whose value is its answer.
SendStatus FlushBlock(int fd) {
  std::size_t n = g_block_used;
  g_block_used = 0;
  if (fd < 0 || n == 0) return SendStatus::Done(0);
  errno = 0;
  if (WriteAll(fd, g_block, n) == n) {
    StartWriteback(fd, g_written, n);
    g_written += static_cast<off_t>(n);
    return SendStatus::Done(static_cast<int>(n));
  }
  int error = errno != 0 ? errno : EIO;
  return SendStatus::OsFailure(error,
                               ShowChannelBox(nullptr, "(*v*)Read Error", "(*v*)Read Error", kBoxOk | kBoxIconExclamation));
}

// The host's device of this job, beside the new store.
void WriteRecordingDevice() {
  char base[TES_MAX_PATH], ini[TES_MAX_PATH];
  host::LoadBaseDir(base, sizeof base);
  int device = host::GetIntHarlund("plottersetup", "DeviceUsed", 0);
  if (host::GGetPathDeviceInI(ini, sizeof ini, device) == 0) return;
  std::string text = "; The device simfile.sim was recorded for.\ndevice=" + std::to_string(device) +
                     "\nini=" + RecordedIniName(ini) + "\n";
  int fd = OpenJobOutputFile(RecordingDevicePath(base));
  if (fd < 0) return;
  CloseJobOutputFile(fd, WriteAll(fd, text.data(), text.size()) == text.size());
}

}  // namespace

std::string RecordedIniName(const std::string& ini_path) {
  char base[TES_MAX_PATH];
  host::LoadBaseDir(base, sizeof base);
  std::string prefix = WithSeparator(base);
  if (ini_path.size() > prefix.size() && ini_path.compare(0, prefix.size(), prefix) == 0) {
    return ini_path.substr(prefix.size());
  }
  return ini_path;
}

std::string RecordingDevicePath(const std::string& base_dir) {
  return WithSeparator(base_dir) + kRecordingDeviceFileName;
}

bool ReadRecordingDevice(const std::string& base_dir, RecordingDevice* device) {
  *device = RecordingDevice{};
  std::FILE* f = std::fopen(RecordingDevicePath(base_dir).c_str(), "r");
  if (f == nullptr) return false;
  char line[TES_MAX_PATH + 16];
  while (std::fgets(line, sizeof line, f) != nullptr) {
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.rfind("device=", 0) == 0) {
      char* end = nullptr;
      long n = std::strtol(text.c_str() + 7, &end, 10);
      if (end != text.c_str() + 7 && *end == '\0' && n >= 0 && n < 10000) device->device = static_cast<int>(n);
    } else if (text.rfind("ini=", 0) == 0) {
      device->ini = text.substr(4);
    }
  }
  std::fclose(f);
  return device->device >= 0 && !device->ini.empty();
}

std::string RecordingFilePath() {
  char base[TES_MAX_PATH];
  host::LoadBaseDir(base, sizeof base);
  return WithSeparator(base) + kRecordingFileName;
}

std::string StoreInUseText(const std::string& path) {
  std::string text = path + ": in use by another NC manager";
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return text;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  // An open-file-description lock names no process (its pid is -1).
  if (fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK && lock.l_pid > 0) {
    text += " (pid " + std::to_string(lock.l_pid) + ")";
  }
  close(fd);
  return text;
}

bool OpenRecordingFile() {
  g_block_used = 0;
  g_block_failed = false;
  g_written = 0;
  NoteOutputOpenFailure("");
  const std::string path = RecordingFilePath();
  int fd = OpenJobOutputFile(path);
  Channel().recording_file = fd;
  if (fd < 0) {
    const int error = errno;
    NoteOutputOpenFailure(error == EAGAIN ? StoreInUseText(path) + ": close it first"
                                          : path + ": the recording cannot be made: " + std::strerror(error));
  }
  return fd >= 0;
}

void CloseRecordingFile() {
  OutputChannel& channel = Channel();
  if (!FlushBlock(channel.recording_file).done()) g_block_failed = true;
  // The recording replaces the store only whole: not after an abort or a
  // failed write.
  bool keep = !g_block_failed && !channel.open_failed && GetAbortFlag() == 0;
  char base[TES_MAX_PATH];
  host::LoadBaseDir(base, sizeof base);
  if (keep) unlink(RecordingDevicePath(base).c_str());
  bool kept = CloseJobOutputFile(channel.recording_file, keep) && keep;
  channel.recording_file = -1;
  if (kept) WriteRecordingDevice();
}

SendStatus RecordString(const char* text, std::size_t count) {
  NcCommandRecord& record = CurrentRecord();
  std::size_t n = text == nullptr ? 0 : strnlen(text, count);
  std::size_t m = strnlen(record.Label, kNcLabelSize);
  if (n + m == 0) return SendStatus::Done(0);
  if (n + m > kRecordedLineMax && n > kRecordedCut) n = kRecordedCut;
  if (record.Text[0] == '\0') {
    std::memcpy(record.Text, text, n);
    record.Text[n] = '\0';
  }

  SendStatus result = SendStatus::Done(0);
  int fd = Channel().recording_file;
  if (fd >= 0) {
    std::memcpy(g_block + g_block_used, &record, sizeof record);
    g_block_used += sizeof record;
    result = SendStatus::Done(static_cast<int>(sizeof record));
    if (g_block_used == sizeof g_block) {
      SendStatus flushed = FlushBlock(fd);
      if (!flushed.done()) {
        result = flushed;
        g_block_failed = true;
      }
    }
  }
  record.Kind = kNcPlain;
  std::memset(record.Text, 0, sizeof record.Text);
  return result;
}

}  // namespace transport
