#include "apps/tesout/user_base.h"

#include <unistd.h>

#include <climits>
#include <cstring>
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

bool AsksForHelp(const char* a) { return std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0; }

std::string Created(const std::string& dir, const std::string& shipped) {
  return "created the base directory " + dir + " from the example base " + shipped;
}

}  // namespace

const char kInitUsage[] =
    "usage: tesout init [DIR]\n"
    "Makes DIR a base directory of your own: a copy of the example base shipped with tesout\n"
    "(its application settings, devices and designs), to edit and plot from. Files DIR holds\n"
    "already are kept; a DIR that holds a base directory (tesmira5.ini) is left alone.\n"
    "  DIR   default: $XDG_CONFIG_HOME/tesout, else ~/.config/tesout, where every command\n"
    "        looks when it is given no --base (and which the first such command makes)\n";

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

std::string DefaultBaseFor(int argc, char** argv, std::string* note) {
  note->clear();
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--base") == 0 || AsksForHelp(argv[i])) return "";
  }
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

int RunInitCommand(int argc, char** argv, std::FILE* out, std::string* note) {
  std::string dir;
  for (int i = 0; i < argc; ++i) {
    if (AsksForHelp(argv[i])) {
      std::fputs(kInitUsage, out);
      return 0;
    }
    if (argv[i][0] == '-' || !dir.empty()) {
      *note = argv[i][0] == '-' ? std::string("unknown option ") + argv[i] : "init takes one folder";
      return 2;
    }
    dir = argv[i];
  }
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
