/*
 * Starts a program with its standard streams on pipes or files and hands control back while it
 * runs, so the test can signal it before collecting its result. Start leaves the process id and
 * the read ends of the pipes in the object; Signal uses the id, and Wait drains the pipes, reaps
 * the child and clears the id. Start therefore comes first, and a second Wait returns an empty
 * result.
 */
#include "support/e2e_child.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

extern char** environ;

namespace {

// The pointers reach into the strings themselves, so the vector must stay alive and unchanged
// until the spawn is done. The closing null ends the list as argv and envp require.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

std::vector<std::string> Environment() {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    if (std::strncmp(*e, "TESOUT_DEBUG=", 13) == 0 || std::strncmp(*e, "TESOUT_ANSWERS=", 15) == 0) continue;
    env.emplace_back(*e);
  }
  env.emplace_back("TESOUT_ANSWERS=");
  return env;
}

// A pipe may take only part of the data per write, so this goes on from where the last one
// stopped. An error other than an interruption ends it silently.
void WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

// The waitpid after the kill keeps the dead child from staying behind as a zombie.
ChildProcess::~ChildProcess() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (out_fd_ >= 0) close(out_fd_);
  if (err_fd_ >= 0) close(err_fd_);
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                         const ChildStreams& streams) {
  int out_pipe[2] = {-1, -1}, err_pipe[2], in_pipe[2] = {-1, -1};
  // Close-on-exec keeps the pipe's original descriptors out of the child; the copies dup2 makes on
  // 0, 1 and 2 stay open there.
  if (pipe2(err_pipe, O_CLOEXEC) != 0) return false;
  if (streams.stdout_path.empty() && pipe2(out_pipe, O_CLOEXEC) != 0) return false;
  if (streams.stdin_path.empty() && pipe2(in_pipe, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (streams.stdin_path.empty()) {
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, streams.stdin_path.c_str(), O_RDONLY, 0);
  }
  if (streams.stdout_path.empty()) {
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, streams.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  std::vector<std::string> argv_strings{program};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<std::string> env_strings = Environment();
  std::vector<char*> argv = Pointers(argv_strings);
  std::vector<char*> envp = Pointers(env_strings);
  int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write ends, or the reads in Wait would never see end of file.
  close(err_pipe[1]);
  err_fd_ = err_pipe[0];
  if (out_pipe[1] >= 0) close(out_pipe[1]);
  out_fd_ = out_pipe[0];
  if (in_pipe[0] >= 0) {
    close(in_pipe[0]);
    if (spawned == 0) WriteAll(in_pipe[1], streams.stdin_data);
    // Closing the write end is what gives the child end of file on its standard input.
    close(in_pipe[1]);
  }
  if (spawned != 0) pid_ = -1;
  return spawned == 0;
}

void ChildProcess::Signal(int signal_number) {
  if (pid_ > 0) kill(pid_, signal_number);
}

ProcessResult ChildProcess::Wait(int timeout_ms) {
  ProcessResult r;
  if (pid_ <= 0) return r;
  r.started = true;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // When standard output goes to a file, out_fd_ is -1; poll ignores negative descriptors, and
  // open then counts only the error pipe.
  pollfd fds[2] = {{out_fd_, POLLIN, 0}, {err_fd_, POLLIN, 0}};
  std::string* sinks[2] = {&r.out, &r.err};
  int open = (out_fd_ >= 0) + (err_fd_ >= 0);
  char buffer[65536];
  while (open > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      r.timed_out = true;
      kill(pid_, SIGKILL);
      break;
    }
    int n = poll(fds, 2, static_cast<int>(left.count()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        fds[i].fd = -1;
        --open;
      }
    }
  }
  int wstatus = 0;
  while (waitpid(pid_, &wstatus, 0) < 0 && errno == EINTR) {
  }
  // The id may be reused by the system once reaped, so it is cleared to keep Signal and the
  // destructor from hitting another process.
  pid_ = -1;
  if (WIFEXITED(wstatus)) {
    r.exited = true;
    r.status = WEXITSTATUS(wstatus);
  } else if (WIFSIGNALED(wstatus)) {
    r.signal = WTERMSIG(wstatus);
  }
  return r;
}
