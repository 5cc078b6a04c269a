#include "apps/tesout/user_base.h"

#include <unistd.h>

#include <climits>
#include <filesystem>

#include "host/substitute/base_directory.h"

namespace {

// The folder of the running program.
std::string ProgramFolder() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return "";
  path[n] = '\0';
  return std::filesystem::path(path).parent_path().string();
}

std::string Created(const std::string& dir, const std::string& shipped) {
  return "created the base directory " + dir + " from the example base " + shipped;
}

}  // namespace

std::string ShippedBase() {
#ifdef TES_SHIPPED_BASE_FROM_BIN
  const std::string folder = ProgramFolder();
  if (!folder.empty()) {
    std::string installed = std::filesystem::path(folder + "/" TES_SHIPPED_BASE_FROM_BIN).lexically_normal().string();
    if (substitute::HoldsBaseDirectory(installed.c_str())) return installed;
  }
#endif
#ifdef TES_EXAMPLE_BASE
  return TES_EXAMPLE_BASE;
#else
  return "";
#endif
}

std::string UsersOwnBase(std::string* note) {
  note->clear();
  const std::string user = substitute::UserBaseDirectory();
  if (user.empty()) {
    *note = "no base directory: set HOME or XDG_CONFIG_HOME, or name one with --base";
    return "";
  }
  if (substitute::HoldsBaseDirectory(user.c_str())) return user;
  const std::string shipped = ShippedBase();
  const std::string error = substitute::CreateBaseDirectory(shipped.c_str(), user.c_str());
  *note = error.empty() ? Created(user, shipped) : "your base directory could not be made: " + error;
  return user;
}

int InitBase(const std::vector<std::string>& operands, std::string* note) {
  if (operands.size() > 1) {
    *note = "init takes one folder";
    return 2;
  }
  std::string dir = operands.empty() ? "" : operands[0];
  if (dir.empty()) dir = substitute::UserBaseDirectory();
  if (dir.empty()) {
    *note = "init needs a folder: neither HOME nor XDG_CONFIG_HOME is set";
    return 2;
  }
  if (substitute::HoldsBaseDirectory(dir.c_str())) {
    *note = dir + " holds a base directory already (tesmira5.ini): nothing was changed";
    return 1;
  }
  const std::string shipped = ShippedBase();
  const std::string error = substitute::CreateBaseDirectory(shipped.c_str(), dir.c_str());
  if (!error.empty()) {
    *note = error;
    return 1;
  }
  *note = Created(dir, shipped);
  return 0;
}
