#include "pipeline/output_path.h"

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

std::string CannotCreate(const std::string& path, const std::string& why) {
  return path + ": cannot create output file: " + why;
}

// A new file: its folder must exist and be a folder.
bool CheckFolder(const std::string& path, std::string* error) {
  std::string folder = FolderOf(path);
  struct stat st;
  if (::stat(folder.c_str(), &st) != 0) {
    *error = CannotCreate(path, errno == ENOENT ? "the folder " + folder + " does not exist"
                                                : folder + ": " + std::strerror(errno));
    return false;
  }
  if (!S_ISDIR(st.st_mode)) {
    *error = CannotCreate(path, folder + " is not a folder");
    return false;
  }
  return true;
}

// The regular file a symbolic link names, resolved once so that the
// rename replaces that file and leaves the link.
bool ResolveLink(const std::string& path, std::string* target, std::string* error) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) {
    *error = CannotCreate(path, std::string("the link cannot be followed: ") + std::strerror(errno));
    return false;
  }
  *target = resolved;
  return true;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool ClassifyOutputPath(const std::string& path, OutputPath* out, std::string* error) {
  *out = OutputPath{};
  out->target = path;
  if (path == "-") {
    out->kind = OutputKind::StandardOutput;
    return true;
  }
  struct stat link;
  if (::lstat(path.c_str(), &link) != 0) {
    if (errno != ENOENT) {
      *error = CannotCreate(path, std::strerror(errno));
      return false;
    }
    // A device that is not there (an adapter unplugged) is never made a file.
    if (path.rfind("/dev/", 0) == 0 && path.rfind("/dev/shm/", 0) != 0) {
      *error = path + ": no such device: is it connected?";
      return false;
    }
    if (!path.empty() && path.back() == '/') {
      *error = CannotCreate(path, "the folder " + path + " does not exist");
      return false;
    }
    return CheckFolder(path, error);
  }
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    *error = CannotCreate(path, S_ISLNK(link.st_mode) ? "it is a link to a file that does not exist"
                                                      : std::strerror(errno));
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    *error = path + ": is a directory";
    return false;
  }
  if (S_ISSOCK(st.st_mode)) {
    out->kind = OutputKind::Socket;
    return true;
  }
  if (!S_ISREG(st.st_mode)) {
    out->kind = OutputKind::Device;
    return true;
  }
  out->exists = true;
  if (S_ISLNK(link.st_mode) && !ResolveLink(path, &out->target, error)) return false;
  return true;
}
