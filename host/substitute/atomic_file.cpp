#include "host/substitute/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/files/file_io.h"

namespace substitute {
namespace {

// With the leading dot, the tilde, a pid of up to 10 digits and the 7-byte random part, a
// temporary name is at most 1 + 200 + 1 + 10 + 7 = 219 bytes.
constexpr std::size_t kStemBytes = 200;           // leaves room for "~<pid>.XXXXXX" and ".lock"
constexpr time_t kStaleTemporarySeconds = 3600;  // s

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The writer's pid of a temporary file's name ("<stem>~<pid>.XXXXXX"), or 0
// when name is not one of target's temporary files.
pid_t TemporaryWriter(const std::string& name, const std::string& stem) {
  constexpr std::size_t kRandomPart = 7;  // ".XXXXXX"
  std::size_t at = stem.size();
  if (name.size() < at + 2 + kRandomPart || name.compare(0, at, stem) != 0 || name[at] != '~') return 0;
  // With stem ".a.ini", the name ".a.ini~123.AbCdEf" has 17 characters: the tilde is at 6, the dot
  // at 10, and the digits at 7 to 9.
  std::size_t dot = name.size() - kRandomPart;
  if (name[dot] != '.') return 0;
  long long pid = 0;
  for (std::size_t i = at + 1; i < dot; ++i) {
    // The bound is tested before another digit is added, so pid stays below about INT_MAX + 10 and
    // cannot overflow; the last line rejects what is still above INT_MAX.
    if (name[i] < '0' || name[i] > '9' || pid > INT_MAX / 10) return 0;
    pid = pid * 10 + (name[i] - '0');
  }
  return pid > 0 && pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
}

// Signal 0 delivers nothing and only tests for the process. Any error but ESRCH, such as EPERM for
// another user's process, counts as still running.
bool WriterIsGone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

std::string WriteTargetOf(const std::string& path) {
  char resolved[PATH_MAX];
  struct stat st;
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && realpath(path.c_str(), resolved) != nullptr) {
    return resolved;
  }
  return path;
}

std::string CompanionStem(const std::string& target) {
  std::string base = BaseNameOf(target);
  if (base.size() > kStemBytes) base.resize(kStemBytes);
  return "." + base;
}

bool WriteFileAtomically(const std::string& path, std::string_view data) {
  const std::string target = WriteTargetOf(path);
  struct stat st;
  const bool exists = stat(target.c_str(), &st) == 0;
  // Named so that RemoveStaleTemporaries knows the writer: the pid, then
  // six random letters or digits.
  const std::string stem = CompanionStem(target) + "~" + std::to_string(getpid()) + ".";
  files::Replacement file;
  std::string reason;
  if (!file.Create(target, [&stem] { return stem + files::RandomLetters().substr(0, 6); },
                   files::LinkRule::kReplaceTarget, &reason)) {
    return false;
  }
  if (!exists) {
    mode_t mask = umask(0);
    umask(mask);
    if (fchmod(file.fd(), 0644 & ~mask) != 0) return false;
  }
  return files::WriteAll(file.fd(), data.data(), data.size()) && file.Commit(&reason);
}

void RemoveStaleTemporaries(const std::string& target) {
  std::string dir = DirectoryOf(target);
  std::string stem = CompanionStem(target);
  DIR* listing = opendir(dir.c_str());
  if (listing == nullptr) return;
  time_t now = time(nullptr);
  while (struct dirent* entry = readdir(listing)) {
    std::string name = entry->d_name;
    pid_t writer = TemporaryWriter(name, stem);
    if (writer == 0) continue;
    std::string path = dir + "/" + name;
    struct stat st;
    // lstat does not follow links, so a link or directory that happens to bear such a name is left
    // alone.
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (WriterIsGone(writer) || now - st.st_mtime > kStaleTemporarySeconds) unlink(path.c_str());
  }
  closedir(listing);
}

}  // namespace substitute
