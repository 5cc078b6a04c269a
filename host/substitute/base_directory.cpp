#include "host/substitute/base_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/substitute/atomic_file.h"
#include "host/substitute/substitute_host.h"

namespace substitute {
namespace {

namespace fs = std::filesystem;

bool ReadWhole(const fs::path& path, std::string* data) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  *data = bytes.str();
  return !in.bad();
}

bool MakeFolder(const fs::path& dir, std::string* error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (!ec && fs::is_directory(dir, ec)) return true;
  *error = dir.string() + ": " + (ec ? ec.message() : std::string("not a folder"));
  return false;
}

bool CopyFileOnce(const fs::path& from, const fs::path& to, std::string* error) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(to, ec))) return true;
  std::string data;
  if (!ReadWhole(from, &data)) {
    *error = from.string() + ": cannot be read";
    return false;
  }
  if (!WriteFileAtomically(to.string(), data)) {
    *error = to.string() + ": " + std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  return true;
}

}  // namespace

std::string UserBaseDirectory() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/tesout";
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return "";
  return std::string(home) + "/.config/tesout";
}

bool HoldsBaseDirectory(const char* dir) {
  std::error_code ec;
  return dir != nullptr && *dir != '\0' && fs::is_regular_file(fs::path(dir) / "tesmira5.ini", ec);
}

std::string OpenBaseDirectory(const char* dir) {
  const std::string base = dir != nullptr ? dir : "";
  struct stat st {};
  if (stat(base.c_str(), &st) != 0) {
    if (errno != ENOENT) return base + ": " + std::strerror(errno);
    return base + ": no such folder: name a base directory with --base, or make one with tesout init " + base;
  }
  if (!S_ISDIR(st.st_mode)) return base + ": not a folder";
  const std::string ini = base + "/tesmira5.ini";
  if (stat(ini.c_str(), &st) != 0) return base + ": no application settings (tesmira5.ini) in this base directory";
  if (access(ini.c_str(), R_OK) != 0) return ini + ": " + std::strerror(errno);
  if (TesHostOpen(base.c_str()) == 0) return base + ": the base directory cannot be used";
  return "";
}

namespace {

bool CopyBase(const std::string& shipped, const std::string& dir, std::string* error) {
  std::error_code ec;
  if (!fs::is_directory(shipped, ec)) {
    *error = shipped + ": the example base is missing";
    return false;
  }
  if (!MakeFolder(dir, error)) return false;
  fs::recursive_directory_iterator it(shipped, fs::directory_options::none, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path target = fs::path(dir) / fs::relative(it->path(), shipped);
    const fs::file_status status = it->symlink_status(ec);
    if (ec) break;
    if (fs::is_directory(status)) {
      if (!MakeFolder(target, error)) return false;
    } else if (fs::is_regular_file(status)) {
      if (!CopyFileOnce(it->path(), target, error)) return false;
    } else if (fs::is_symlink(status)) {
      it.disable_recursion_pending();
    }
  }
  if (ec) {
    *error = shipped + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

std::string CreateBaseDirectory(const char* shipped, const char* dir) {
  std::string error;
  if (!CopyBase(shipped != nullptr ? shipped : "", dir != nullptr ? dir : "", &error) && error.empty()) error = "failed";
  return error;
}

}  // namespace substitute
