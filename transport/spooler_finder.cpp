#include "transport/spooler_finder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "host/host.h"
#include "tesout/win_types.h"
#include "transport/channel_files.h"

namespace transport {
namespace {

// What the starting processes report through the pipe: the new spooler's
// pid, or the errno of a failed exec.
struct StartReport {
  char tag;  // 'P' pid, 'E' exec error
  int value;
};

std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// Runs in the forked children: only calls that are safe after fork.
[[noreturn]] void StartDetached(const std::vector<char*>& argv, int report) {
  setsid();
  pid_t pid = fork();
  if (pid != 0) {
    StartReport r{'P', static_cast<int>(pid)};
    if (pid < 0) r = StartReport{'E', errno};
    (void)!write(report, &r, sizeof r);
    _exit(0);
  }
  int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
  }
  // A successful exec closes the pipe's write end through O_CLOEXEC, so the parent sees end of
  // file instead of an error report.
  execv(argv[0], argv.data());
  StartReport r{'E', errno};
  (void)!write(report, &r, sizeof r);
  _exit(127);
}

pid_t StartSpooler(const std::string& program, const std::string& base) {
  std::string log = base + "/" + kSpoolerLogFileName;
  std::vector<std::string> args = {program, "--base", base, "--foreground", "--log", log};
  std::vector<char*> argv;
  // The pointers refer into args, which must stay unchanged until exec. Filling argv before the
  // fork keeps allocation out of the children.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return 0;
  pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    StartDetached(argv, pipe_fds[1]);
  }
  // While this copy stayed open, the read loop below would never reach end of file.
  close(pipe_fds[1]);
  pid_t spooler = 0;
  bool failed = child < 0;
  StartReport r;
  // The two reports can arrive in either order, so a pid alone does not end the loop: an exec
  // error may still follow it.
  while (!failed && read(pipe_fds[0], &r, sizeof r) == static_cast<ssize_t>(sizeof r)) {
    if (r.tag == 'P') spooler = r.value;
    if (r.tag == 'E') failed = true;
  }
  close(pipe_fds[0]);
  if (child > 0) {
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  return failed ? 0 : spooler;
}

}  // namespace

std::string SpoolerPidFilePath(const std::string& base_dir) { return WithSeparator(base_dir) + kSpoolerPidFileName; }

pid_t ReadSpoolerPid(const std::string& pid_file) {
  std::string line = FirstLine(pid_file);
  char* end = nullptr;
  long pid = std::strtol(line.c_str(), &end, 10);
  // Text without a leading number gives 0, but trailing text is ignored: "412 x" gives 412.
  if (end == line.c_str() || pid <= 0 || pid > INT_MAX) return 0;
  return static_cast<pid_t>(pid);
}

bool IsSpoolerProcess(pid_t pid) {
  if (pid <= 0) return false;
  // EPERM still proves that the process exists, under another user.
  if (kill(pid, 0) != 0 && errno != EPERM) return false;
  const std::string proc = "/proc/" + std::to_string(pid);
  // The kernel cuts comm to 15 characters. The 14 of tesout-spooler fit; a name over 15 would
  // never match.
  if (FirstLine(proc + "/comm") != kSpoolerProgramName) return false;
  // The state letter follows the command name's closing parenthesis.
  std::string stat = FirstLine(proc + "/stat");
  // The name may itself contain parentheses, hence the search from the end. In "123
  // (tesout-spooler) S" the parenthesis is at 19 and the state at 21.
  std::size_t close_paren = stat.rfind(')');
  return close_paren != std::string::npos && close_paren + 2 < stat.size() && stat[close_paren + 2] != 'Z';
}

std::string SpoolerProgramDirectory() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  path[n] = '\0';
  std::string dir(path);
  std::size_t slash = dir.rfind('/');
  return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : dir.substr(0, slash);
}

pid_t FindSpooler(const std::string& program_dir) {
  char base[TES_MAX_PATH];
  host::LoadBaseDir(base, sizeof base);
  pid_t running = ReadSpoolerPid(SpoolerPidFilePath(base));
  if (IsSpoolerProcess(running)) return running;
  const char* named = std::getenv("TESOUT_SPOOLER");
  std::string program = named != nullptr && *named != '\0' ? std::string(named)
                                                           : WithSeparator(program_dir) + kSpoolerProgramName;
  if (access(program.c_str(), X_OK) != 0) return 0;
  return StartSpooler(program, base);
}

}  // namespace transport
