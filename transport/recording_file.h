// The recording side of the output channel: in recording mode every string
// sent closes the current NC command record (transport/current_record.h),
// which is appended to "simfile.sim" in the host's base directory.
#pragma once

#include "transport/send_status.h"

#include <cstddef>
#include <string>

namespace transport {

inline constexpr const char* kRecordingFileName = "simfile.sim";
// Records reach the file in blocks of this many (1,048,320 bytes), written
// when a block is full and when the file closes; the kernel starts writing
// each block to the disk while the job goes on.
inline constexpr std::size_t kRecordingBlockRecords = 2912;
// The device a recording was made for, beside it: "device=N" and
// "ini=PATH" lines. The store's records stay as they are.
inline constexpr const char* kRecordingDeviceFileName = "simfile.device";

struct RecordingDevice {
  int device = -1;  // the device's number in the application ini
  std::string ini;  // its device ini (RecordedIniName)
};

// How the device file names a device ini: relative to the host's base
// directory when it lies in it (so a base moved elsewhere keeps its
// recording's device), else as given.
std::string RecordedIniName(const std::string& ini_path);
// The device file's path in base_dir.
std::string RecordingDevicePath(const std::string& base_dir);
// Reads the device the recording in base_dir was made for; false when the
// file is missing or says no device (a recording from before the file, or
// one whose process was killed before it was written).
bool ReadRecordingDevice(const std::string& base_dir, RecordingDevice* device);

// Path of the recording file: the host's base directory and "simfile.sim".
std::string RecordingFilePath();

// Opens the channel's recording file: a new file beside "simfile.sim"
// (transport/job_output_file.h), so the store stays as it was while the
// job records. False when it cannot be created, or when the store is held
// by an open manager; the reason is then the output's open failure
// (transport/comm_functions.h).
bool OpenRecordingFile();

// "<path>: in use by another NC manager", with " (pid N)" when the lock on
// the store at path names its process: for a store another manager holds.
std::string StoreInUseText(const std::string& path);

// Writes the records not yet written and closes the channel's recording
// file when it is open (a short write shows the "Read Error" box). The new
// recording is renamed over "simfile.sim" only when it is whole: not after
// a failed write or an aborted job (then the store keeps the last
// recording). A process killed while recording leaves the store as it was.
// The device file is removed before the store is replaced and written
// after it, so it never names another device than the store's.
void CloseRecordingFile();

// Records one string (count bytes of text): fills the current record's
// Text when it is empty (cut to 79 characters when label and text together
// exceed 80), appends the 360-byte record, then resets Kind and Text.
// Records reach the file in blocks of 182 (when a block is full and when the
// file closes). Done with value 0 when label and text are both empty, else
// with the record's 360 bytes; when the block this record filled could not
// be written whole, an OS failure whose value is the result of the "Read
// Error" box (recording goes on).
SendStatus RecordString(const char* text, std::size_t count);

}  // namespace transport
