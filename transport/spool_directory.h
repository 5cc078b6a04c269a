// The local spool directory: where a job spooled for the local spooler is
// written and what that spooler serves by default. It is private to its
// user, so no other local user can hand a job to the machine's port or read
// one: created mode 0700, and a directory that is a link, belongs to another
// user or is writable by group or others is not used.
#pragma once

#include <string>

namespace transport {

inline constexpr char kSpoolDirectoryName[] = "tesout-spool";  // under $XDG_RUNTIME_DIR
inline constexpr char kBaseSpoolDirectoryName[] = "spool";     // in the base directory

// The local spool directory of base directory `base_dir`:
// $XDG_RUNTIME_DIR/tesout-spool when the environment gives an absolute
// XDG_RUNTIME_DIR, else <base_dir>/spool. The one place both the writer
// and the spooler take it from.
std::string LocalSpoolDirectory(const std::string& base_dir);
// The same for the host's base directory.
std::string LocalSpoolDirectory();

// Why `dir` is not a private spool directory, "" when it is: it must be a
// directory (not a link to one) owned by this process's effective user and
// writable by nobody else. With `create`, a missing one is created mode
// 0700 (its parent must exist).
std::string SpoolDirectoryFault(const std::string& dir, bool create);

}  // namespace transport
