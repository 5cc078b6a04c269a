/*
 * Runs the spooler program as a child of the test, with its settings passed by arguments and
 * environment, and offers polling helpers to watch it. pid_ is positive while the child has still
 * to be reaped; WaitForExit sets it to -1, after which further waits and stops return false.
 */
#include "support/spooler_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

std::string SpoolerProgram() { return std::string(TES_BINARY_DIR) + "/apps/tesout/tesout-spooler"; }

SpoolerProcess::SpoolerProcess(const std::string& base, const std::string& spool_dir, const std::string& log,
                               const std::string& debug_path, const std::vector<std::string>& extra) {
  std::vector<std::string> args = {SpoolerProgram(), "--base", base, "--spool-dir", spool_dir, "--foreground",
                                   "--log", log};
  args.insert(args.end(), extra.begin(), extra.end());
  // These pointers refer to the strings in args, which must not change until the exec.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The environment is built before the fork: the child only execs.
  std::vector<std::string> env = {"TESOUT_DEBUG=1", "TESOUT_ANSWERS="};
  // Inherited values of the two variables are dropped, so the child sees only the ones set above:
  // an outer TESOUT_DEBUG=0 has no effect.
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    if (entry.rfind("TESOUT_DEBUG=", 0) != 0 && entry.rfind("TESOUT_ANSWERS=", 0) != 0) env.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    // The file is truncated, so it holds the debug output of this run alone.
    int err = open(debug_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null = open("/dev/null", O_RDWR);
    if (err >= 0) dup2(err, STDERR_FILENO);
    if (null >= 0) {
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
}

bool SpoolerProcess::WaitForExit(int timeout_ms, int* status) {
  if (pid_ <= 0) return false;
  int s = 0;
  bool ended = WaitUntil([&] { return waitpid(pid_, &s, WNOHANG) == pid_; }, timeout_ms);
  if (!ended) return false;
  pid_ = -1;
  // Death by a signal is reported as 128 plus its number, so SIGKILL gives 137, and the function
  // still returns false. After a timeout *status is left untouched and the child can be waited for
  // again.
  if (status != nullptr) *status = WIFEXITED(s) ? WEXITSTATUS(s) : 128 + WTERMSIG(s);
  return WIFEXITED(s);
}

bool SpoolerProcess::Stop(int timeout_ms, int* status) {
  if (pid_ <= 0) return false;
  kill(pid_, SIGTERM);
  return WaitForExit(timeout_ms, status);
}

SpoolerProcess::~SpoolerProcess() {
  if (pid_ <= 0) return;
  // Stop also returns false when the child died by a signal and was reaped. The second test of
  // pid_ matters then: kill with -1 would signal every process the user may reach.
  if (!Stop(20000, nullptr) && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool WaitUntil(const std::function<bool()>& condition, int timeout_ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    if (condition()) return true;
    // One last check at the deadline catches a condition that came true during the final sleep.
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::vector<std::string> FileLinesWith(const std::string& path, const std::string& part) {
  std::vector<std::string> lines;
  // A file that cannot be opened gives an empty list, so callers can poll before it exists.
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.find(part) != std::string::npos) lines.push_back(line);
  }
  return lines;
}
