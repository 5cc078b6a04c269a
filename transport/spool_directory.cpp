#include "transport/spool_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/host.h"
#include "tesout/win_types.h"

namespace transport {

std::string LocalSpoolDirectory(const std::string& base_dir) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/') return std::string(runtime) + "/" + kSpoolDirectoryName;
  return base_dir + "/" + kBaseSpoolDirectoryName;
}

std::string LocalSpoolDirectory() {
  char base[TES_MAX_PATH] = "";
  host::LoadBaseDir(base, sizeof base);
  return LocalSpoolDirectory(base);
}

std::string SpoolDirectoryFault(const std::string& dir, bool create) {
  struct stat st;
  if (lstat(dir.c_str(), &st) != 0) {
    if (errno != ENOENT || !create) return std::strerror(errno);
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
    if (lstat(dir.c_str(), &st) != 0) return std::strerror(errno);
  }
  if (S_ISLNK(st.st_mode)) return "a symbolic link, not a private directory";
  if (!S_ISDIR(st.st_mode)) return "not a directory";
  if (st.st_uid != geteuid()) return "owned by another user (uid " + std::to_string(st.st_uid) + ")";
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return "writable by other users";
  return "";
}

}  // namespace transport
