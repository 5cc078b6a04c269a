// Why a port's device could not be opened, in words that say what to do:
// the device is not there, the user lacks the permission (and which group
// gives it), or which program holds it.
#pragma once

#include <string>

namespace comm {

// The cause of an open of path that failed with errno `error`:
//   "no such device: is the machine connected and switched on?"
//   "permission denied: add your user to the dialout group (then log in again)"
//   "in use by PROGRAM (pid N)", "in use by another program"
// else the system's text for error.
std::string DescribeOpenFailure(const std::string& path, int error);

// The first other process that has path open: its pid and program name
// (from /proc); false when none is found.
bool FindPortHolder(const std::string& path, int* pid, std::string* program);

}  // namespace comm
