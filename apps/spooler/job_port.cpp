#include "apps/spooler/job_port.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <cstring>

#include "host/host.h"
#include "host/substitute/substitute_host.h"
#include "transport/abort_flag.h"
#include "transport/comm_errors.h"
#include "transport/comm_functions.h"
#include "tesout/output.h"
#include "transport/output_channel.h"

namespace {

// What the device-ini services answer for the job being sent.
struct JobSettings {
  SpoolPort port;
  std::string file_dir;         // Path of an output file
  bool device_matched = false;  // a device of the base has the header's plotter name
};
JobSettings g_settings;
TesHostServices g_original{};

bool Is(const char* a, const char* b) { return a != nullptr && strcasecmp(a, b) == 0; }

// Cuts the text to size - 1 characters and ends it with a null: "9600" in a buffer of 4 becomes
// "960". The result is 1 even for a cut text, and 0 only when there is no room to write at all.
int Copy(const std::string& text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  std::size_t n = text.size() < static_cast<std::size_t>(size - 1) ? text.size() : static_cast<std::size_t>(size - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return 1;
}

// The job's own values come first, then those of the matched device, then the caller's default.
int GetIntForJob(const char* section, const char* key, int def) {
  if (Is(section, "Port Setup")) {
    if (Is(key, "Port")) return g_settings.port.port_index;
    // The job is sent directly; its CommFunction is a control record of the body.
    if (Is(key, "Spool") || Is(key, "CommFunction")) return 0;
  }
  if (g_settings.port.port_index == 6 && Is(section, "Setup") && Is(key, "SkipFileDialog")) return 2;
  return g_settings.device_matched && g_original.GetIntDevice ? g_original.GetIntDevice(section, key, def) : def;
}

// The job's own string settings; false for the device's (or none).
bool JobString(const char* section, const char* key, std::string* text) {
  if (!Is(section, "Port Setup")) return false;
  if (Is(key, "commset")) *text = g_settings.port.mode;
  else if (Is(key, "Path")) *text = g_settings.file_dir;
  else if (Is(key, "File Name")) *text = g_settings.port.file_name;
  else if (Is(key, "Extension") || Is(key, "RemoteSpool")) *text = "";
  else return false;
  return true;
}

int GetStringForJob(const char* section, const char* key, char* buffer, int size) {
  std::string text;
  // An empty value of the job clears the buffer but returns 0, where GetStringNullForJob returns
  // 1. Either way the lookup ends here, so the device's value for that key is not used.
  if (JobString(section, key, &text)) return text.empty() ? (Copy("", buffer, size), 0) : Copy(text, buffer, size);
  if (g_settings.device_matched && g_original.GetStringDevice) return g_original.GetStringDevice(section, key, buffer, size);
  Copy("", buffer, size);
  return 0;
}

int GetStringNullForJob(const char* section, const char* key, char* buffer, int size) {
  std::string text;
  if (JobString(section, key, &text)) return Copy(text, buffer, size);
  if (g_settings.device_matched && g_original.GetStringDeviceNull) {
    return g_original.GetStringDeviceNull(section, key, buffer, size);
  }
  Copy("", buffer, size);
  return 0;
}

// Selects the base's device with the plotter name; false when none has it.
bool SelectDeviceNamed(const std::string& plotter_name) {
  // Without this test an empty name would match a device that has no plottername, since name
  // starts out empty.
  if (plotter_name.empty()) return false;
  int count = host::GetIntHarlund("plottersetup", "NumberDevices", 0);
  for (int n = 0; n < count; ++n) {
    if (!substitute::SelectDevice(n) || g_original.GetStringDeviceNull == nullptr) continue;
    char name[64] = "";
    // Asked through g_original directly: the replacement consults the device only once
    // device_matched is set, which happens after this search.
    g_original.GetStringDeviceNull("Setup", "plottername", name, sizeof name);
    if (plotter_name == name) return true;
  }
  return false;
}

// Takes one digit from 1 to highest, followed by the end or a colon, with the prefix in either
// case. "com3:9600" gives 3; "COM12", or "COM5" with highest 4, fails, and ParsePortText then
// treats it as a file name.
bool PortNumber(const std::string& text, const char* prefix, int highest, int* number) {
  if (text.size() < 4 || strncasecmp(text.c_str(), prefix, 3) != 0) return false;
  if (!std::isdigit(static_cast<unsigned char>(text[3])) || (text.size() > 4 && text[4] != ':')) return false;
  int n = text[3] - '0';
  if (n < 1 || n > highest) return false;
  *number = n;
  return true;
}

}  // namespace

// The header is outside input: an output file goes into the spool
// directory under a plain name, never elsewhere and never as a spool file.
bool IsPlainOutputName(const std::string& name) {
  // Refusing a leading dot also rules out "." and "..".
  if (name.empty() || name[0] == '.' || name.find('/') != std::string::npos) return false;
  // Both marks together make a spool file: "SPL1.TMP" is refused, "SPL1.txt" is allowed.
  return name.compare(0, 3, "SPL") != 0 || name.find(".TMP") == std::string::npos;
}

std::string ExistingOutputFault(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? "" : std::string("cannot be looked at: ") + std::strerror(errno);
  if (S_ISLNK(st.st_mode)) return "is a symbolic link";
  if (!S_ISREG(st.st_mode)) return "is not a regular file";
  if (st.st_uid != geteuid()) return "belongs to another user (uid " + std::to_string(st.st_uid) + ")";
  if (st.st_nlink != 1) return "has other links";
  return "";
}

SpoolPort ParsePortText(const std::string& text) {
  SpoolPort port;
  int n = 0;
  std::size_t colon = text.find(':');
  std::string mode = colon == std::string::npos ? "" : text.substr(colon + 1);
  if (PortNumber(text, "COM", 4, &n)) {
    // "COM2:9600,n,8,1" gives index 1 and mode "9600,n,8,1".
    port.port_index = n - 1;
    port.mode = mode;
  } else if (PortNumber(text, "LPT", 2, &n)) {
    // LPT1 gives 4 and LPT2 gives 5; text after the colon is dropped.
    port.port_index = 4 + n - 1;
  } else {
    port.port_index = 6;
    port.file_name = text;
  }
  return port;
}

void InstallJobPortSettings() {
  TesHostServices table = substitute::InstalledTable();
  // Saved before the table is changed, because the replacements call through it for whatever the
  // job does not settle.
  g_original = table;
  table.GetIntDevice = GetIntForJob;
  table.GetStringDevice = GetStringForJob;
  table.GetStringDeviceNull = GetStringNullForJob;
  substitute::InstallTable(table);
}

bool JobPort::Open(const transport::SpoolHeader& header, const std::string& spool_dir, std::string* error) {
  g_settings = JobSettings{};
  g_settings.port = ParsePortText(header.port_text);
  if (g_settings.port.port_index == 6) {
    if (!IsPlainOutputName(g_settings.port.file_name)) {
      *error = g_settings.port.file_name.empty() ? "the header names no port"
                                                 : "the header's output file is not a plain file name";
      return false;
    }
    const std::string fault = ExistingOutputFault(spool_dir + "/" + g_settings.port.file_name);
    if (!fault.empty()) {
      *error = "the output file " + g_settings.port.file_name + " " + fault + ": not replaced";
      return false;
    }
    g_settings.file_dir = spool_dir;
  }
  g_settings.device_matched = SelectDeviceNamed(header.plotter_name);
  OutputJobRecord job{};
  std::strncpy(job.document_path, header.document_path.c_str(), sizeof job.document_path - 1);
  std::strncpy(job.driver_name, header.driver_name.c_str(), sizeof job.driver_name - 1);
  job.copies = 1;
  bytes_ = 0;
  // No dialog: a spooled job is sent without the abort dialog, and not spooled again.
  if (StartPrinter(host::GetWindowHandle(1), 1, &job) == 0) {
    EndPrinter(host::GetWindowHandle(1));
    const std::string why = transport::LastPortOpenFailure();
    *error = "the port " + (header.port_text.empty() ? std::string("(none)") : header.port_text) +
             " could not be opened" + (why.empty() ? "" : ": " + why);
    return false;
  }
  open_ = true;
  return true;
}

bool JobPort::Send(const char* data, std::size_t count) {
  constexpr std::size_t kSlice = 4096;
  for (std::size_t at = 0; at < count; at += kSlice) {
    if (GetAbortFlag() != 0 || (stop_ != nullptr && stop_->load()) || (cancelled_ && cancelled_())) return false;
    const std::size_t n = count - at < kSlice ? count - at : kSlice;
    int64_t before = Channel().byte_counter;
    bsendstr(data + at, static_cast<int32_t>(n));
    bytes_ += Channel().byte_counter - before;
  }
  return GetAbortFlag() == 0;
}

bool JobPort::Control(int code, int value) {
  if (GetAbortFlag() != 0) return false;
  ControlChar(code, value);
  return GetAbortFlag() == 0;
}

std::string JobPort::Failure() const {
  if (transport::ChannelLineStatus().hung_up) return "the device hung up after " + std::to_string(bytes_) + " bytes";
  return "the output failed or was aborted after " + std::to_string(bytes_) + " bytes";
}

bool JobPort::Close() {
  if (!open_) return false;
  // Cleared first, so a second Close returns false without ending the printer again.
  open_ = false;
  return EndPrinter(host::GetWindowHandle(1)) == 0;
}
