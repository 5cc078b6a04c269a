/*
 * Settles where a job's output file goes and opens it as the channel's file handle. The ini
 * settings and the job's design name give a proposed path, which a dialog may replace; the result
 * gets a missing extension, may need the user's consent to overwrite, and is then opened and
 * buffered. Cancelling returns before anything is opened, while a failed creation still returns
 * true and shows only as a handle of -1.
 */
#include "transport/output_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "host/host.h"
#include "platform/ui/save_as.h"
#include "transport/channel_files.h"
#include "transport/channel_messages.h"
#include "transport/cut_file_dialog.h"
#include "transport/file_buffer.h"
#include "transport/job_output_file.h"
#include "transport/output_channel.h"

namespace transport {
namespace {

constexpr std::size_t kSettingChars = 260;
constexpr std::size_t kFilterChars = 127;
constexpr std::size_t kDialogFileChars = 256;

// The device ini settings that choose the output file.
struct OutputFileSettings {
  int skip = 0;  // [Setup] "SkipFileDialog" as a signed 8-bit value
  std::string path;       // [Port Setup] "Path", with a trailing separator when not empty
  std::string file_name;  // [Port Setup] "File Name"
  std::string extension;  // [Port Setup] "Extension"
};

std::string PortSetupText(const char* key) {
  char text[kSettingChars + 1];
  host::GetStringDevice("Port Setup", key, text, sizeof text);
  return text;
}

OutputFileSettings ReadOutputFileSettings() {
  OutputFileSettings s;
  // The cast keeps the low byte as a signed value: 255 reads as -1 and picks the CUT_FILE_NAME
  // dialog, 256 reads as 0.
  s.skip = static_cast<int8_t>(host::GetIntDevice("Setup", "SkipFileDialog", 0));
  s.path = WithSeparator(PortSetupText("Path"));
  s.file_name = PortSetupText("File Name");
  s.extension = PortSetupText("Extension");
  return s;
}

// Path followed by File Name (or the design's name), and the extension.
std::string ProposedPath(const OutputFileSettings& s, const OutputJobRecord& job) {
  // The length is bounded by the field's 80 bytes, because a full field has no terminator.
  std::string document(job.document_path, strnlen(job.document_path, sizeof job.document_path));
  std::string path = s.path + (s.file_name.empty() ? NamePart(document) : s.file_name);
  if (!s.extension.empty()) path += "." + s.extension;
  return path;
}

// Runs the file dialog the settings ask for on path; false when cancelled.
bool AskForPath(HWND owner, const OutputFileSettings& s, std::string* path) {
  char file[kDialogFileChars] = {};
  // At most 255 bytes are copied, so the zeroed array stays terminated; a longer proposal reaches
  // the dialog cut short.
  std::size_t n = std::min(path->size(), sizeof file - 1);
  std::memcpy(file, path->data(), n);
  if (s.skip == -1) {
    if (RunCutFileNameDialog(owner, file, sizeof file) != 1) return false;
  } else {
    std::string filter = BuildFilterList(s.extension);
    char title[128];
    host::TString("(*v*)Cutting to file", title, sizeof title);
    ui::SaveFileRequest request;
    request.owner = owner;
    request.filter = filter.c_str();
    request.filter_index = 0;
    request.file = file;
    request.file_size = sizeof file;
    request.title = title;
    request.flags = 0;
    if (!ui::GetSaveFileName(&request)) return false;
  }
  *path = file;
  return true;
}

}  // namespace

std::string BuildFilterList(const std::string& extension) {
  char all_files[kFilterChars + 1];
  host::TString("(*v*)All Files(*.*)|*.*|", all_files, sizeof all_files);
  std::string filter;
  if (!extension.empty()) {
    filter = extension + " (*." + extension + ")|*." + extension + "|";
  }
  filter += all_files;
  for (char& c : filter) {
    // For "plt" the list becomes "plt (*.plt)", "*.plt", the translated all-files name and its
    // pattern, each ended by a zero byte.
    if (c == '|') c = '\0';
  }
  filter.push_back('\0');  // the empty name that ends the list
  return filter;
}

std::string AppendMissingExtension(std::string path, const std::string& extension) {
  if (extension.empty()) return path;
  std::size_t tail = extension.size() + 1;
  // With "plt" the last 4 characters are searched: "job.plt" and "job.v1" stay as they are, "job"
  // becomes "job.plt". "a.b" has a dot but is no longer than the extension, so it becomes
  // "a.b.plt".
  bool has_dot = path.size() >= tail ? path.find('.', path.size() - tail) != std::string::npos
                                     : path.find('.') != std::string::npos;
  if (!has_dot || path.size() <= extension.size()) path += "." + extension;
  return path;
}

int ConfirmOutputFile(HWND owner, int skip, const std::string& path) {
  if (IsExistingDiskFile(path) && skip < 2 &&
      ShowChannelBox(owner, "(*v*)File exists, overwrite?", nullptr, kBoxOkCancel | kBoxIconQuestion) ==
          kBoxResultCancel) {
    return 0;
  }
  if (!CanCreateOutputFile(path)) {
    ShowChannelBox(owner, "(*v*)Error opening disk file!", nullptr, kBoxOk | kBoxIconExclamation);
  }
  return 1;
}

bool OpenOutputFile(HWND owner, const OutputJobRecord& job) {
  OutputFileSettings settings = ReadOutputFileSettings();
  std::string path = ProposedPath(settings, job);
  // A skip of 1 or more drops the dialog only when a File Name is set; without one the user is
  // still asked. A skip of 1 keeps the overwrite question, 2 drops that too, and a negative skip
  // always shows a dialog but bypasses ConfirmOutputFile below.
  bool show_dialog = !(settings.skip >= 1 && !settings.file_name.empty());
  if (show_dialog && !AskForPath(owner, settings, &path)) return false;
  path = AppendMissingExtension(path, settings.extension);
  if (settings.skip >= 0 && ConfirmOutputFile(owner, settings.skip, path) == 0) return false;
  Channel().file_handle = OpenJobOutputFile(path);
  StartFileBuffer(Channel().file_handle);
  return true;
}

}  // namespace transport
