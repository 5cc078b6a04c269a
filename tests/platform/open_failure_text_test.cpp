// What a port open that failed tells the user: the device is missing, which
// group gives the permission, which program holds the port.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/comm/open_failure_text.h"
#include "support/scratch_dir.h"

namespace {

TEST(OpenFailureText, SaysWhatToDo) {
  ScratchDir dir;
  const std::string port = dir / "ttyUSB0";
  WriteWholeFile(port, "");
  const group* dialout = getgrnam("dialout");
  const bool grouped = dialout != nullptr && chown(port.c_str(), static_cast<uid_t>(-1), dialout->gr_gid) == 0;
  struct Case {
    int error;
    std::string path;
    std::string text;
  } cases[] = {
      {ENOENT, dir / "none", "no such device: is the machine connected and switched on?"},
      {ENXIO, port, "no such device: is the machine connected and switched on?"},
      {EACCES, grouped ? port : "", grouped ? "permission denied: add your user to the dialout group (then log in again)"
                                            : "permission denied: ask for access to the device"},
      {EBUSY, port, "in use by another program"},  // nobody else holds it
      {EIO, port, "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(comm::DescribeOpenFailure(c.path, c.error), c.text);
  }
}

TEST(OpenFailureText, NamesTheProgramThatHoldsThePort) {
  ScratchDir dir;
  const std::string port = dir / "ttyUSB0";
  WriteWholeFile(port, "");
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    int fd = open(port.c_str(), O_RDWR);
    if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
    char c = 'h';
    if (write(ready[1], &c, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  int fd = open(port.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);
  const int error = errno;
  close(fd);
  std::string program;
  {
    std::string comm = ReadWholeFile("/proc/" + std::to_string(holder) + "/comm");
    program = comm.substr(0, comm.find('\n'));
  }
  EXPECT_EQ(comm::DescribeOpenFailure(port, error), "in use by " + program + " (pid " + std::to_string(holder) + ")");
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
}

}  // namespace
