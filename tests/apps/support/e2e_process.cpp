#include "support/e2e_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

bool Dropped(const char* entry) {
  for (const char* name : {"TESOUT_DEBUG=", "TESOUT_ANSWERS=", "XDG_CONFIG_HOME="}) {
    if (std::strncmp(entry, name, std::strlen(name)) == 0) return true;
  }
  return false;
}

std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (!Dropped(*e)) env.emplace_back(*e);
  }
  env.emplace_back("TESOUT_ANSWERS=");
  env.emplace_back("XDG_CONFIG_HOME=" + TestConfigHome());
  return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

// Reads both pipes until they close or the deadline passes.
bool Collect(int out_fd, int err_fd, std::chrono::steady_clock::time_point deadline, ProcessResult* r) {
  // Both pipes are watched together because a child blocks once a pipe it writes to is full;
  // reading one to its end first could leave it stuck on the other.
  pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
  std::string* sinks[2] = {&r->out, &r->err};
  int open = 2;
  char buffer[65536];
  while (open > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // Also reached after poll itself times out with 0, since the loop comes round and finds no
    // time left.
    if (left.count() <= 0) return false;
    int n = poll(fds, 2, static_cast<int>(left.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        // A closed pipe would keep reporting hang-up and make the loop spin; poll skips an entry
        // whose descriptor is -1.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  return true;
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args, int timeout_ms) {
  ProcessResult r;
  int out_pipe[2], err_pipe[2];
  if (pipe2(out_pipe, O_CLOEXEC) != 0) return r;
  if (pipe2(err_pipe, O_CLOEXEC) != 0) {
    close(out_pipe[0]);
    close(out_pipe[1]);
    return r;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  std::vector<std::string> argv_strings{program};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<std::string> env_strings = ChildEnvironment();
  std::vector<char*> argv = Pointers(argv_strings);
  std::vector<char*> envp = Pointers(env_strings);
  pid_t pid = -1;
  int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // End of file arrives only when every write end is closed, the parent's included.
  close(out_pipe[1]);
  close(err_pipe[1]);
  if (spawned == 0) {
    r.started = true;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // A false result also covers a failing poll, so the child is killed in either case and the
    // wait below cannot hang on it.
    if (!Collect(out_pipe[0], err_pipe[0], deadline, &r)) {
      r.timed_out = true;
      kill(pid, SIGKILL);
    }
    int wstatus = 0;
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    // An exit code and a fatal signal exclude each other; after the kill above, signal normally
    // holds SIGKILL.
    if (WIFEXITED(wstatus)) {
      r.exited = true;
      r.status = WEXITSTATUS(wstatus);
    } else if (WIFSIGNALED(wstatus)) {
      r.signal = WTERMSIG(wstatus);
    }
  }
  close(out_pipe[0]);
  close(err_pipe[0]);
  return r;
}

const std::string& TestConfigHome() {
  static const ScratchDir config;
  return config.path();
}

// The macro is joined to the text as adjacent string literals, so it must expand to a quoted
// literal.
std::string TesoutPath() { return TES_BINARY_DIR "/apps/tesout/tesout"; }

ProcessResult RunTesout(const std::vector<std::string>& args, int timeout_ms) {
  return RunProcess(TesoutPath(), args, timeout_ms);
}

ProcessResult RunTesoutWithEnvironment(const std::vector<std::string>& env, const std::vector<std::string>& args,
                                       int timeout_ms) {
  std::vector<std::string> words = env;
  words.push_back(TesoutPath());
  words.insert(words.end(), args.begin(), args.end());
  return RunProcess("/usr/bin/env", words, timeout_ms);
}

std::string ExampleBase() { return TES_SOURCE_DIR "/examples/base"; }

std::string SourcePath(const std::string& relative) { return std::string(TES_SOURCE_DIR) + "/" + relative; }

std::vector<std::string> MessageLines(const std::string& err) {
  std::vector<std::string> lines;
  std::istringstream in(err);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("box:", 0) == 0) continue;
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> TemporaryOutputs(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // With the error code given, a folder that cannot be opened yields an empty list instead of an
  // exception.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    std::string name = e.path().filename().string();
    if (name.rfind(".tesout-", 0) == 0) names.push_back(name);
  }
  return names;
}

// Throws on failure, including when a file to be copied already exists in the target.
void CopyTree(const std::string& from, const std::string& to) {
  std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

// Only the first matching line changes, and an empty replacement deletes it. A replacement holding
// a newline puts in several lines. Without a match the file is left unwritten and the result is
// false.
bool ReplaceLineStarting(const std::string& path, const std::string& prefix, const std::string& replacement) {
  std::istringstream in(ReadWholeFile(path));
  std::string line, result;
  bool found = false;
  while (std::getline(in, line)) {
    if (!found && line.rfind(prefix, 0) == 0) {
      found = true;
      if (replacement.empty()) continue;
      line = replacement;
    }
    // Each line gets a newline, so the rewritten file ends with one even if the original did not.
    result += line + "\n";
  }
  return found && WriteWholeFile(path, result);
}
