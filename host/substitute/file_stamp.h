// What tells one version of a file from another without reading it, so that
// parsed copies of settings and catalogs are reused until the file changes.
#pragma once

#include <sys/types.h>

#include <string>

namespace substitute {

struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long change_ns = 0;  // status change time, nanoseconds
  long long modify_ns = 0;  // modification time, nanoseconds
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file now (exists false when it cannot be stat'ed).
FileStamp StampOf(const std::string& path);

}  // namespace substitute
