#include "transport/job_output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "platform/files/file_io.h"
#include "transport/channel_files.h"

namespace transport {
namespace {

constexpr char kTempPrefix[] = ".tes";
constexpr char kTempSuffix[] = ".tmp";
constexpr std::size_t kTempRandomChars = 8;
// A temporary file nobody holds that is older than this was left by a job
// that was killed: the next job in its directory removes it.
constexpr time_t kStaleAfterSeconds = 60;

// The job's temporary file while it is written.
files::Replacement g_pending;

// The file a finished job replaces: the target of a symbolic link, as
// writing through the link would.
std::string ResolveFinalPath(const std::string& path) {
  char resolved[PATH_MAX];
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && realpath(path.c_str(), resolved) != nullptr) {
    return resolved;
  }
  return path;
}

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// ".tes", eight lowercase letters or digits, ".tmp": the only names the
// cleanup of killed jobs' files removes, so that no file of a user's (such
// as ".tesABCD1234.tmp") is taken for one.
std::string TemporaryName() { return kTempPrefix + files::RandomLetters(files::LetterCase::kLower) + kTempSuffix; }

// Takes the write lock of the whole file for this open file description:
// while the job runs, its temporary file is known to be in use.
bool LockWhole(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// True for the names TemporaryName gives.
bool IsTemporaryName(const std::string& name) {
  const std::size_t prefix = sizeof kTempPrefix - 1;
  const std::size_t suffix = sizeof kTempSuffix - 1;
  if (name.size() != prefix + kTempRandomChars + suffix) return false;
  if (name.compare(0, prefix, kTempPrefix) != 0 || name.compare(name.size() - suffix, suffix, kTempSuffix) != 0) {
    return false;
  }
  for (std::size_t i = prefix; i < prefix + kTempRandomChars; ++i) {
    if (!std::islower(static_cast<unsigned char>(name[i])) && !std::isdigit(static_cast<unsigned char>(name[i]))) {
      return false;
    }
  }
  return true;
}

// Removes the temporary files of killed jobs from dir: regular files of our
// names, older than kStaleAfterSeconds, whose lock nobody holds.
void RemoveStaleTemporaryFiles(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return;
  const time_t now = time(nullptr);
  while (dirent* entry = readdir(d)) {
    if (!IsTemporaryName(entry->d_name)) continue;
    std::string path = dir + "/" + entry->d_name;
    int fd = open(path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime > kStaleAfterSeconds && LockWhole(fd)) {
      unlink(path.c_str());
    }
    close(fd);
  }
  closedir(d);
}

// An existing regular file may be replaced when it opens for writing and no
// other open channel holds a lock on it.
bool MayReplace(const std::string& path) {
  int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  bool free = fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type == F_UNLCK;
  close(fd);
  if (!free) errno = EAGAIN;
  return free;
}

void ForgetPending() { g_pending.Discard(); }

}  // namespace

std::string JobOutputFinalPath(int fd) { return fd >= 0 && fd == g_pending.fd() ? g_pending.target() : ""; }

int OpenJobOutputFile(const std::string& path) {
  ForgetPending();  // a job that never reached EndPrinter
  if (path.empty()) {
    errno = ENOENT;
    return -1;
  }
  std::string target = ResolveFinalPath(path);
  struct stat st;
  const bool exists = stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) return OpenDeviceFile(path);
  if (exists && !MayReplace(target)) return -1;

  RemoveStaleTemporaryFiles(DirectoryOf(target));
  std::string error;
  if (!g_pending.Create(path, TemporaryName, files::LinkRule::kReplaceTarget, &error)) return -1;
  LockWhole(g_pending.fd());
  return g_pending.fd();
}

bool CloseJobOutputFile(int fd, bool keep) {
  if (fd < 0) return true;
  if (fd != g_pending.fd()) {
    close(fd);
    return true;
  }
  if (!keep) {
    g_pending.Discard();
    return true;
  }
  std::string error;
  return g_pending.Commit(&error);
}

bool CanCreateOutputFile(const std::string& path) {
  if (path.empty()) return false;
  std::string target = ResolveFinalPath(path);
  struct stat st;
  if (stat(target.c_str(), &st) == 0) {
    int fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
  }
  files::Replacement test;
  std::string error;
  return test.Create(path, TemporaryName, files::LinkRule::kReplaceTarget, &error);  // removed again at once
}

}  // namespace transport
