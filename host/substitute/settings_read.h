// Bounded reads of settings files (profiles, catalogs). Their paths come from
// other settings, so anything may stand there: only a regular file (a
// symbolic link to one is fine) of at most kMaxSettingsFileBytes is read;
// devices, FIFOs and directories are never read from.
#pragma once

#include <cstddef>
#include <string>

namespace substitute {

constexpr std::size_t kMaxSettingsFileBytes = 4u << 20;  // bytes (4 MiB)

struct SettingsRead {
  enum Status { kRead, kMissing, kNotRegular, kTooLarge, kUnreadable };
  Status status = kMissing;
  std::string text;  // the file's bytes when kRead
  int error = 0;     // errno of kUnreadable
};

// Reads the file at path; never blocks on a FIFO or device, never reads
// more than the bound. kMissing only when nothing exists at path.
SettingsRead ReadSettingsFile(const std::string& path);

// "<path>: is not a regular file" and the like; empty for kRead and kMissing.
std::string DescribeSettingsRead(const std::string& path, const SettingsRead& read);

}  // namespace substitute
