// Finding the local spooler program, tesout-spooler: a running spooler
// names itself in the pid file of the host's base directory; when none
// runs, one is started, detached from the caller, on that base directory.
#pragma once

#include <sys/types.h>

#include <string>

namespace transport {

inline constexpr char kSpoolerProgramName[] = "tesout-spooler";
inline constexpr char kSpoolerPidFileName[] = "tesout-spooler.pid";
inline constexpr char kSpoolerLogFileName[] = "tesout-spooler.log";

// <base>/tesout-spooler.pid.
std::string SpoolerPidFilePath(const std::string& base_dir);
// The pid written in a pid file; 0 when there is none or it is not a number.
pid_t ReadSpoolerPid(const std::string& pid_file);
// True when pid is a live (not zombie) process named tesout-spooler.
bool IsSpoolerProcess(pid_t pid);

// The directory of the running program, where tesout-spooler is installed.
std::string SpoolerProgramDirectory();

// Returns the pid of the spooler of the host's base directory: the one the
// pid file names when it is alive and a tesout-spooler, else a newly
// started `<program_dir>/tesout-spooler --base BASE --foreground --log BASE/tesout-spooler.log`
// (the environment's TESOUT_SPOOLER, when set, names the program instead).
// 0 when the program cannot be started. Does not wait for the new
// spooler to write its pid file.
pid_t FindSpooler(const std::string& program_dir);

}  // namespace transport
