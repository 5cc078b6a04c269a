#include "transport/recording_file.h"

#include <cerrno>
#include <cstring>

#include "frontend/driver_state.h"
#include "host/host.h"
#include "platform/win_types.h"
#include "transport/channel_files.h"
#include "transport/channel_messages.h"
#include "transport/output_channel.h"

namespace transport {
namespace {

// Longest label plus text that is recorded uncut, and the cut length.
constexpr std::size_t kRecordedLineMax = 80;
constexpr std::size_t kRecordedCut = 79;

}  // namespace

std::string RecordingFilePath() {
  char base[TES_MAX_PATH];
  host::LoadBaseDir(base, sizeof base);
  return WithSeparator(base) + kRecordingFileName;
}

bool OpenRecordingFile() {
  int fd = CreateFileAnew(RecordingFilePath());
  Channel().recording_file = fd;
  return fd >= 0;
}

void CloseRecordingFile() {
  OutputChannel& channel = Channel();
  CloseFile(channel.recording_file);
  channel.recording_file = -1;
}

SendStatus RecordString(const char* text, std::size_t count) {
  NcCommandRecord& record = State().nc_record;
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
    errno = 0;
    std::size_t written = WriteAll(fd, &record, sizeof record);
    if (written == sizeof record) {
      result = SendStatus::Done(static_cast<int>(written));
    } else {
      int error = errno != 0 ? errno : EIO;
      result = SendStatus::OsFailure(
          error, ShowChannelBox(nullptr, "(*v*)Read Error", "(*v*)Read Error", kBoxOk | kBoxIconExclamation));
    }
  }
  record.Kind = kNcPlain;
  std::memset(record.Text, 0, sizeof record.Text);
  return result;
}

}  // namespace transport
