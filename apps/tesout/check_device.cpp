#include "apps/tesout/check_device.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "tesout/programs.h"
#include "tesout/device_in_use.h"
#include "host/substitute/base_directory.h"
#include "host/substitute/substitute_host.h"

namespace {

constexpr std::size_t kMostIniBytes = 4u << 20;  // a device ini larger than 4 MiB is not read

bool ReadBounded(const std::string& path, std::string* text, std::string* error) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    *error = path + ": the device's settings file does not exist";
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    *error = path + ": is not a regular file";
    return false;
  }
  if (static_cast<std::size_t>(st.st_size) > kMostIniBytes) {
    *error = path + ": larger than 4 MiB, not a device ini";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // The file may have grown since stat gave its size, so the limit is applied again to what was
  // read.
  if (text->size() > kMostIniBytes) text->resize(kMostIniBytes);
  return true;
}

}  // namespace

int CheckDevice(const std::string& base_dir, int device, std::FILE* out, std::string* error) {
  *error = substitute::OpenBaseDirectory(base_dir.c_str());
  if (!error->empty()) return 1;
  device = ChosenDevice(device, substitute::InstalledTable());
  std::string path = substitute::DeviceIniPath(device);
  TesHostClose();
  if (path.empty()) {
    *error = "device " + std::to_string(device) + " is not installed in " + base_dir + "/tesmira5.ini";
    return 1;
  }
  std::string text;
  if (!ReadBounded(path, &text, error)) return 1;
  int keys = 0, warnings = 0;
  auto print = [](const char* line, void* stream) { std::fprintf(static_cast<std::FILE*>(stream), "%s\n", line); };
  int errors = TesCheckDeviceIni(path.c_str(), text.data(), static_cast<int64_t>(text.size()), print, out, &keys,
                                 &warnings);
  std::fprintf(out, "%s: %d keys read, %d errors, %d warnings\n", path.c_str(), keys, errors, warnings);
  if (std::fflush(out) != 0 || std::ferror(out)) {
    *error = "the report could not be written";
    return 1;
  }
  return errors != 0 ? 1 : 0;
}
