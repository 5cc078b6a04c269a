// Finding the local spooler: the pid file of the base directory names a
// running spooler; without one (or with a stale one) the spooler program
// is started, detached, on the base directory.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/channel_base.h"
#include "support/serial_fixture.h"
#include "support/spooler_process.h"
#include "transport/output_channel.h"
#include "transport/spool_file.h"
#include "transport/spooler_finder.h"

namespace {

constexpr int kEventMs = 60000;

// Sets an environment variable for the duration of a test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

bool Alive(pid_t pid) { return pid > 0 && transport::IsSpoolerProcess(pid); }

// Ends a spooler this test started through the library (not its child).
void EndSpooler(pid_t pid) {
  if (!Alive(pid)) return;
  kill(pid, SIGTERM);
  EXPECT_TRUE(WaitUntil([&] { return !Alive(pid); }, kEventMs)) << "spooler " << pid << " did not stop";
}

pid_t PidFileOf(const std::string& base) { return transport::ReadSpoolerPid(transport::SpoolerPidFilePath(base)); }

// Spool mode 2 without "RemoteSpool": the file goes to the local spool
// directory, $XDG_RUNTIME_DIR/tesout-spool (else <base>/spool), created
// private to the user, and the local spooler is started; it serves the
// same directory and sends the job.
TEST(SpoolFinder, EmptyRemoteSpoolUsesTheLocalSpoolDirectoryAndStartsTheSpooler) {
  for (bool runtime : {true, false}) {
    SCOPED_TRACE(runtime ? "XDG_RUNTIME_DIR" : "no XDG_RUNTIME_DIR");
    SerialBase base("[Setup]\nplottername=Spool Cutter\n[Port Setup]\nPort=0\nSpool=2\nRemoteSpool=\n");
    const std::string run = base.dir() + "/run";
    std::filesystem::create_directory(run);
    ScopedEnv runtime_dir("XDG_RUNTIME_DIR", runtime ? run : "");
    const std::string spool = runtime ? run + "/tesout-spool" : base.dir() + "/spool";
    ScopedEnv program("TESOUT_SPOOLER", SpoolerProgram());
    OutputJobRecord job = JobFor("design");
    ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
    const pid_t started = transport::Spool().spooler;
    EXPECT_GT(started, 0);
    EXPECT_EQ(std::filesystem::path(transport::Spool().path).parent_path().string(), spool);
    struct stat st;
    ASSERT_EQ(lstat(spool.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    sendstr("IN;PU0,0;");
    ASSERT_EQ(EndPrinter(nullptr), 0);
    EXPECT_TRUE(WaitUntil([&] { return PidFileOf(base.dir()) == started; }, kEventMs));
    EXPECT_TRUE(base.device().WaitForBytes(9, kEventMs));
    EXPECT_EQ(base.device().Received(), "IN;PU0,0;");
    EndSpooler(started);
  }
}

// A local spool directory others may write to is not used: the job fails
// at its start with a box, and nothing is written there.
TEST(SpoolFinder, ASharedLocalSpoolDirectoryIsRefused) {
  SerialBase base("[Setup]\nplottername=Spool Cutter\n[Port Setup]\nPort=0\nSpool=1\n");
  ScopedEnv runtime_dir("XDG_RUNTIME_DIR", "");
  const std::string spool = base.dir() + "/spool";
  ASSERT_TRUE(std::filesystem::create_directory(spool));
  ASSERT_EQ(chmod(spool.c_str(), 01777), 0);
  ScopedEnv program("TESOUT_SPOOLER", base.dir() + "/no-such-spooler");
  OutputJobRecord job = JobFor("design");
  EXPECT_EQ(StartPrinter(nullptr, 0, &job), 0);
  EndPrinter(nullptr);
  EXPECT_TRUE(std::filesystem::is_empty(spool));
}

// A running spooler is found through its pid file; a stale pid file (a
// dead process, or a live one that is no spooler) makes a new one start.
TEST(SpoolFinder, PidFileFindsARunningSpoolerAndAStaleOneIsReplaced) {
  SerialBase base("[Port Setup]\nPort=0\nSpool=1\n");
  ScopedEnv runtime_dir("XDG_RUNTIME_DIR", base.dir());
  ScopedEnv program("TESOUT_SPOOLER", SpoolerProgram());
  const std::string pid_file = transport::SpoolerPidFilePath(base.dir());
  {
    SpoolerProcess running(base.dir(), base.dir(), base.dir() + "/log", base.dir() + "/debug");
    ASSERT_TRUE(WaitUntil([&] { return PidFileOf(base.dir()) == running.pid(); }, kEventMs));
    EXPECT_EQ(transport::FindSpooler("/nonexistent"), running.pid());
    // A second spooler on the same base leaves at once.
    SpoolerProcess second(base.dir(), base.dir(), base.dir() + "/log2", base.dir() + "/debug2");
    int status = -1;
    EXPECT_TRUE(second.WaitForExit(kEventMs, &status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(PidFileOf(base.dir()), running.pid());
  }
  struct Case {
    const char* what;
    std::string pid_text;
  } cases[] = {
      {"no pid file", ""},
      {"this test's pid", std::to_string(getpid()) + "\n"},
      {"not a number", "spooler\n"},
      {"a pid no process has", "2147483646\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.pid_text.empty()) std::filesystem::remove(pid_file);
    else WriteWholeFile(pid_file, c.pid_text);
    const pid_t started = transport::FindSpooler("/nonexistent");
    ASSERT_GT(started, 0);
    EXPECT_NE(started, getpid());
    EXPECT_TRUE(WaitUntil([&] { return PidFileOf(base.dir()) == started; }, kEventMs));
    EXPECT_TRUE(Alive(started));
    EndSpooler(started);
  }
}

TEST(SpoolFinder, NoSpoolerProgramFindsNothing) {
  SerialBase base("[Port Setup]\nPort=0\nSpool=1\n");
  ScopedEnv program("TESOUT_SPOOLER", base.dir() + "/no-such-spooler");
  EXPECT_EQ(transport::FindSpooler("/nonexistent"), 0);
}

}  // namespace
