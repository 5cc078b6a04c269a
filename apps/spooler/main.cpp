// tesout-spooler: sends the jobs spooled into its spool directories to
// their ports through the output-driver library, one at a time.
//
//   tesout-spooler --base DIR [--spool-dir DIR]... [--log FILE] [--once] [--foreground] [--idle-exit S]
//
// With nothing to send for S seconds (default 600; 0: never) it ends: it
// gives its pid file up first, then sends what came meanwhile, so that a
// job handed over as it ends is never left behind.
// Exit status 0 (also when another spooler already serves the base), 1 on
// a failure to start, 2 for usage errors. SIGTERM ends it after the
// current write; an unfinished job is sent again from its start next time.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "apps/spooler/job_port.h"
#include "apps/spooler/pid_file.h"
#include "apps/spooler/spool_job.h"
#include "apps/spooler/spooler.h"
#include "host/substitute/substitute_host.h"
#include "transport/spool_directory.h"
#include "transport/spooler_finder.h"

namespace {

const char kUsage[] =
    "usage: tesout-spooler --base DIR [--spool-dir DIR]... [--log FILE] [--once] [--foreground] [--idle-exit S]\n";

const char kOptions[] =
    "Sends the spool files of a base directory's jobs to their ports, one job at a time.\n"
    "  --base DIR      the base directory whose ports and devices the jobs use (one spooler per base)\n"
    "  --spool-dir DIR a spool folder to serve, once per folder (default: the local spool folder)\n"
    "  --log FILE      one line per job appended to FILE instead of stderr\n"
    "  --once          exit when no spool file is left\n"
    "  --foreground    do not detach\n"
    "  --idle-exit S   end after S seconds with nothing to send (default 600; 0: never)\n";

std::atomic<bool> g_stop{false};

void RequestStop(int) { g_stop.store(true); }

int Usage(const char* problem) {
  if (problem != nullptr) std::fprintf(stderr, "tesout-spooler: %s\n", problem);
  std::fputs(kUsage, stderr);
  return 2;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Parses the arguments into options; returns 0, or the usage error's status.
int ParseOptions(int argc, char** argv, SpoolerOptions* options) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const bool has_value = i + 1 < argc;
    if (a == "--base" || a == "--spool-dir" || a == "--log") {
      if (!has_value || argv[i + 1][0] == '\0') return Usage((a + " needs a value").c_str());
      std::string v = argv[++i];
      if (a == "--base") options->base_dir = v;
      else if (a == "--spool-dir") options->spool_dirs.push_back(v);
      else options->log_path = v;
    } else if (a == "--idle-exit") {
      char* end = nullptr;
      long seconds = has_value ? std::strtol(argv[i + 1], &end, 10) : -1;
      if (!has_value || end == argv[i + 1] || *end != '\0' || seconds < 0 || seconds > 86400 * 365) {
        return Usage("--idle-exit needs a number of seconds (0: never)");
      }
      options->idle_exit_s = static_cast<int>(seconds);
      ++i;
    } else if (a == "--once") {
      options->once = true;
    } else if (a == "--foreground") {
      options->foreground = true;
    } else if (a == "-h" || a == "--help") {
      std::fputs(kUsage, stdout);
      std::fputs(kOptions, stdout);
      return -1;
    } else {
      return Usage(("unknown argument " + a).c_str());
    }
  }
  if (options->base_dir.empty()) return Usage("--base is required");
  return 0;
}

void InstallSignals() {
  struct sigaction action = {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
  InstallLockWaitWakeUp();
}

// The directories as absolute paths, so that nothing depends on the
// working directory; a spool directory that does not exist yet is kept as given.
void MakeAbsolute(SpoolerOptions* options) {
  char resolved[PATH_MAX];
  if (realpath(options->base_dir.c_str(), resolved) != nullptr) options->base_dir = resolved;
  for (std::string& dir : options->spool_dirs) {
    if (realpath(dir.c_str(), resolved) != nullptr) dir = resolved;
  }
}

// Detaches from the caller's session and terminal; the parent exits.
bool Detach() {
  pid_t pid = fork();
  if (pid < 0) return false;
  if (pid > 0) _exit(0);
  setsid();
  return chdir("/") == 0;
}

}  // namespace

int main(int argc, char** argv) {
  SpoolerOptions options;
  int parsed = ParseOptions(argc, argv, &options);
  if (parsed != 0) return parsed < 0 ? 0 : parsed;
  if (!IsDirectory(options.base_dir)) {
    std::fprintf(stderr, "tesout-spooler: %s: not a directory\n", options.base_dir.c_str());
    return 1;
  }
  MakeAbsolute(&options);
  SpoolerLog log;
  std::string error;
  if (!log.Open(options.log_path, &error)) {
    std::fprintf(stderr, "tesout-spooler: %s\n", error.c_str());
    return 1;
  }
  if (options.spool_dirs.empty()) {
    // The local spool directory, private to this user: created when missing.
    const std::string dir = transport::LocalSpoolDirectory(options.base_dir);
    options.spool_dirs.push_back(dir);
    const std::string fault = transport::SpoolDirectoryFault(dir, true);
    if (!fault.empty()) log.Line(dir + ": not usable as the spool directory: " + fault);
  }
  if (!options.foreground && !Detach()) {
    log.Line("cannot detach");
    return 1;
  }
  InstallSignals();
  if (TesHostOpen(options.base_dir.c_str()) == 0) {
    log.Line(options.base_dir + ": the base directory cannot be used");
    return 1;
  }
  PidFile pid_file;
  bool taken = false;
  if (!pid_file.Acquire(transport::SpoolerPidFilePath(substitute::BaseDir()), &taken, &error)) {
    TesHostClose();
    if (taken) return 0;  // another spooler serves this base
    log.Line(error);
    return 1;
  }
  InstallJobPortSettings();
  bool went_idle = false;
  int status = RunSpooler(options, log, g_stop, &went_idle);
  if (went_idle) {
    // A writer that saw the pid file before it went hands its job to no
    // other spooler: what is there now is sent before the end.
    pid_file.Release();
    SpoolerOptions rest = options;
    rest.once = true;
    rest.idle_exit_s = 0;
    status = RunSpooler(rest, log, g_stop);
  }
  TesHostClose();
  return status;
}
