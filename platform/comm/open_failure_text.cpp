#include "platform/comm/open_failure_text.h"

#include <dirent.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace comm {
namespace {

bool IsNumber(const char* text) {
  if (*text == '\0') return false;
  for (; *text != '\0'; ++text) {
    if (*text < '0' || *text > '9') return false;
  }
  return true;
}

// True when one of the process's descriptors names the file (device, inode).
bool ProcessHolds(const std::string& fd_dir, const struct stat& target) {
  DIR* dir = opendir(fd_dir.c_str());
  if (dir == nullptr) return false;
  bool holds = false;
  while (dirent* entry = readdir(dir)) {
    struct stat st {};
    if (!IsNumber(entry->d_name) || stat((fd_dir + "/" + entry->d_name).c_str(), &st) != 0) continue;
    if (st.st_dev == target.st_dev && st.st_ino == target.st_ino) {
      holds = true;
      break;
    }
  }
  closedir(dir);
  return holds;
}

std::string GroupOf(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || st.st_gid == 0) return "";
  const group* g = getgrgid(st.st_gid);
  return g != nullptr && g->gr_name != nullptr ? g->gr_name : "";
}

}  // namespace

bool FindPortHolder(const std::string& path, int* pid, std::string* program) {
  struct stat target {};
  if (stat(path.c_str(), &target) != 0) return false;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return false;
  const int self = static_cast<int>(getpid());
  bool found = false;
  while (dirent* entry = readdir(proc)) {
    if (!IsNumber(entry->d_name) || std::atoi(entry->d_name) == self) continue;
    const std::string dir = std::string("/proc/") + entry->d_name;
    if (!ProcessHolds(dir + "/fd", target)) continue;
    *pid = std::atoi(entry->d_name);
    std::ifstream comm_file(dir + "/comm");
    std::getline(comm_file, *program);
    found = true;
    break;
  }
  closedir(proc);
  return found;
}

std::string DescribeOpenFailure(const std::string& path, int error) {
  switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
      return "no such device: is the machine connected and switched on?";
    case EACCES:
    case EPERM: {
      const std::string group = GroupOf(path);
      if (group.empty()) return "permission denied: ask for access to the device";
      return "permission denied: add your user to the " + group + " group (then log in again)";
    }
    case EBUSY:
    case EWOULDBLOCK: {
      int pid = 0;
      std::string program;
      if (!FindPortHolder(path, &pid, &program)) return "in use by another program";
      return "in use by " + (program.empty() ? std::string("a program") : program) + " (pid " + std::to_string(pid) + ")";
    }
    default:
      return std::strerror(error);
  }
}

}  // namespace comm
