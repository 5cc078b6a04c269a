#include "host/substitute/settings_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace substitute {
namespace {

SettingsRead Refused(SettingsRead::Status status, int error = 0) {
  SettingsRead read;
  read.status = status;
  read.error = error;
  return read;
}

// The status a file of this kind and size gets before its bytes are read.
SettingsRead::Status Classify(const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return SettingsRead::kNotRegular;
  if (static_cast<unsigned long long>(st.st_size) > kMaxSettingsFileBytes) return SettingsRead::kTooLarge;
  return SettingsRead::kRead;
}

// Reads at most the bound plus one byte, so a file that grew is seen.
SettingsRead ReadBounded(int fd, std::size_t expected) {
  SettingsRead read;
  read.status = SettingsRead::kRead;
  read.text.reserve(expected);
  char chunk[65536];
  for (;;) {
    std::size_t room = kMaxSettingsFileBytes + 1 - read.text.size();
    ssize_t n = ::read(fd, chunk, room < sizeof chunk ? room : sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Refused(SettingsRead::kUnreadable, errno);
    if (n == 0) break;
    read.text.append(chunk, static_cast<std::size_t>(n));
    if (read.text.size() > kMaxSettingsFileBytes) return Refused(SettingsRead::kTooLarge);
  }
  return read;
}

}  // namespace

SettingsRead ReadSettingsFile(const std::string& path) {
  // A look before opening, so that no device is opened at all (opening one
  // may have effects); the check after opening is the one that counts.
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    return errno == ENOENT ? Refused(SettingsRead::kMissing) : Refused(SettingsRead::kUnreadable, errno);
  }
  if (SettingsRead::Status status = Classify(st); status != SettingsRead::kRead) return Refused(status);
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Refused(SettingsRead::kMissing) : Refused(SettingsRead::kUnreadable, errno);
  SettingsRead read;
  if (::fstat(fd, &st) != 0) {
    read = Refused(SettingsRead::kUnreadable, errno);
  } else if (SettingsRead::Status status = Classify(st); status != SettingsRead::kRead) {
    read = Refused(status);
  } else {
    read = ReadBounded(fd, static_cast<std::size_t>(st.st_size));
  }
  ::close(fd);
  return read;
}

std::string DescribeSettingsRead(const std::string& path, const SettingsRead& read) {
  switch (read.status) {
    case SettingsRead::kRead:
    case SettingsRead::kMissing: return "";
    case SettingsRead::kNotRegular: return path + ": is not a regular file";
    case SettingsRead::kTooLarge: return path + ": is larger than 4 MiB";
    case SettingsRead::kUnreadable: return path + ": cannot be read (" + std::strerror(read.error) + ")";
  }
  return "";
}

}  // namespace substitute
