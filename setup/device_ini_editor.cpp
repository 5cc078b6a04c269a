/*
 * Builds an argument vector from the editor setting and a path, starts it as a child process and
 * waits for its end.
 */
#include "setup/device_ini_editor.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

extern char** environ;

std::vector<std::string> EditorCommand(const char* visual, const char* editor, const std::string& path) {
  // An empty variable counts as unset, so the next choice is tried.
  const char* chosen = visual && *visual ? visual : editor && *editor ? editor : "vi";
  std::vector<std::string> argv;
  std::istringstream words(chosen);
  for (std::string word; words >> word;) argv.push_back(word);
  // A setting made of blanks alone yields no word.
  if (argv.empty()) argv.push_back("vi");
  // Added whole after the splitting, so a path with blanks stays one argument.
  argv.push_back(path);
  return argv;
}

int EditDeviceIni(const std::string& path) {
  std::vector<std::string> words = EditorCommand(std::getenv("VISUAL"), std::getenv("EDITOR"), path);
  std::vector<char*> argv;
  // The pointers lead into the strings of words, which must stay unchanged until the process is
  // started.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    std::fprintf(stderr, "tesout: cannot start the editor %s: %s\n", argv[0], std::strerror(error));
    return -1;
  }
  int status = 0;
  // A signal may interrupt the wait, which is then taken up again.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // An editor ended by a signal has no exit status and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
