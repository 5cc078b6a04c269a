#include "platform/files/file_io.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace files {
namespace {

constexpr int kTemporaryAttempts = 100;

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder's entry of a rename reaches the disk too.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

std::string Failure(const std::string& path, const char* what) { return path + ": " + what + ": " + std::strerror(errno); }

}  // namespace

std::string RandomLetters(LetterCase letter_case) {
  static const char kMixed[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  static const char kLower[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  const char* letters_of = letter_case == LetterCase::kLower ? kLower : kMixed;
  const std::size_t count = letter_case == LetterCase::kLower ? sizeof kLower - 1 : sizeof kMixed - 1;
  unsigned char random[8] = {};
  if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
    // The pid and a counter still make a clash unlikely; O_EXCL makes it harmless.
    static unsigned counter = 0;
    unsigned long mix = static_cast<unsigned long>(getpid()) * 2654435761u + ++counter;
    for (unsigned char& r : random) r = static_cast<unsigned char>(mix >>= 3);
  }
  std::string letters;
  for (unsigned char r : random) letters.push_back(letters_of[r % count]);
  return letters;
}

bool WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

long long ReadAt(int fd, void* out, std::size_t size, off_t offset) {
  char* p = static_cast<char*>(out);
  std::size_t got = 0;
  while (got < size) {
    ssize_t n = ::pread(fd, p + got, size - got, offset + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<long long>(got);
}

bool Replacement::Create(const std::string& path, const std::string& prefix, LinkRule rule, std::string* error) {
  return Create(path, [&prefix] { return "." + prefix + RandomLetters(); }, rule, error);
}

bool Replacement::Create(const std::string& path, const std::function<std::string()>& name, LinkRule rule,
                         std::string* error) {
  Discard();
  path_ = target_ = path;
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (rule == LinkRule::kRefuse || ::realpath(path.c_str(), resolved) == nullptr) {
      *error = path + ": is a symbolic link; it is not written through";
      return false;
    }
    target_ = resolved;
  }
  bool exists = ::stat(target_.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    *error = path + ": is not a regular file";
    return false;
  }
  const std::string folder = FolderOf(target_);
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    std::string temporary = (folder == "/" ? "" : folder) + "/" + name();
    int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      *error = Failure(path, "cannot create the file");
      return false;
    }
    if (exists) (void)::fchmod(fd, st.st_mode & 07777);
    fd_ = fd;
    temporary_ = temporary;
    return true;
  }
  *error = path + ": cannot create the file: no free temporary name in " + folder;
  return false;
}

bool Replacement::Commit(std::string* error) {
  int fd = -1;
  if (!Flush(error, &fd)) return false;
  if (::close(fd) != 0) {
    *error = Failure(path_, "error writing the file");
    int saved = errno;
    Discard();
    errno = saved;
    return false;
  }
  return RenameIntoPlace(error);
}

bool Replacement::CommitKeepingOpen(int* fd, std::string* error) {
  int kept = -1;
  if (!Flush(error, &kept)) return false;
  fd_ = kept;  // closed by Discard should the rename fail
  if (!RenameIntoPlace(error)) return false;
  *fd = kept;
  return true;
}

bool Replacement::Flush(std::string* error, int* fd) {
  if (fd_ < 0) {
    *error = path_ + ": the file was not created";
    return false;
  }
  if (::fsync(fd_) != 0) {
    *error = Failure(path_, "error writing the file");
    int saved = errno;
    Discard();
    errno = saved;
    return false;
  }
  *fd = fd_;
  fd_ = -1;
  return true;
}

bool Replacement::RenameIntoPlace(std::string* error) {
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    *error = Failure(path_, "cannot rename the file into place");
    int saved = errno;
    Discard();
    errno = saved;
    return false;
  }
  temporary_.clear();
  fd_ = -1;
  SyncFolder(FolderOf(target_));
  return true;
}

void Replacement::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace files
