// Ctrl-C, SIGTERM and SIGHUP during a job: the job ends through the abort
// path with exit status 1, the device gets the whole commands sent before
// the abort, and a job writing a file leaves neither the file nor its
// temporary behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/e2e_child.h"
#include "support/e2e_process.h"

namespace {

struct SignalCase {
  int number;
  const char* name;
};
const SignalCase kSignals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};

// A design whose output is far larger than a pipe holds.
std::string BigDesign(int lines) {
  std::string text = "move 0 0\n";
  text.reserve(static_cast<std::size_t>(lines) * 12);
  for (int i = 0; i < lines; ++i) text += "line " + std::to_string(i % 40) + " " + std::to_string((i * 7) % 30) + "\n";
  return text;
}

std::string ReadAll(int fd) {
  std::string got;
  char buffer[65536];
  for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
  return got;
}

// The reader of a FIFO takes one byte and holds: the job is stuck in a
// write when the signal comes, so it is always mid-job.
TEST(AbortSignal, EndsAJobBlockedOnItsDevice) {
  TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir / "big.tsd", BigDesign(30000)));
  ASSERT_EQ(RunTesout({"plot", "--base", ExampleBase(), "--output", dir / "full.plt", dir / "big.tsd"}).status, 0);
  const std::string full = ReadWholeFile(dir / "full.plt");
  ASSERT_GT(full.size(), 200000u);
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  for (const SignalCase& s : kSignals) {
    SCOPED_TRACE(s.name);
    ChildProcess job;
    ASSERT_TRUE(job.Start(TesoutPath(), {"plot", "--base", ExampleBase(), "--output", dir / "fifo", dir / "big.tsd"}));
    int fd = open((dir / "fifo").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    char first = 0;
    ASSERT_EQ(read(fd, &first, 1), 1);
    job.Signal(s.number);
    std::string got = std::string(1, first) + ReadAll(fd);
    close(fd);
    ProcessResult r = job.Wait();
    ASSERT_TRUE(r.exited) << "ended by signal " << r.signal;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(MessageLines(r.err), std::vector<std::string>{std::string("tesout: the job was aborted by ") + s.name});
    // The commands up to the abort, whole, and nothing of the rest but the
    // knife's lift where it stands and the job's end.
    EXPECT_LT(got.size(), full.size());
    const std::string end = "PU;SP0;\n";
    ASSERT_GT(got.size(), end.size());
    EXPECT_EQ(got.substr(got.size() - end.size()), end);
    std::string sent = got.substr(0, got.size() - end.size());
    EXPECT_EQ(sent.compare(sent.rfind('\n', sent.size() - 2) + 1, 2, "PU"), 0) << sent.substr(sent.size() - 40);
    sent.erase(sent.rfind('\n', sent.size() - 2) + 1);
    EXPECT_EQ(full.compare(0, sent.size(), sent), 0) << "the device got something the job does not send";
  }
}

// A device with a cancel sequence gets it after the commands sent before
// the abort, as when the abort button is pressed.
TEST(AbortSignal, TheDeviceGetsTheCancelSequence) {
  TempDir dir;
  const std::string base = dir / "base";
  CopyTree(ExampleBase(), base);
  ASSERT_TRUE(ReplaceLineStarting(base + "/devices/vinyl_cutter.ini", "EndJob=", "EndJob=PU;SP0;\nCancelEndJob=!CANCELLED;"));
  ASSERT_TRUE(WriteWholeFile(dir / "big.tsd", BigDesign(30000)));
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  ChildProcess job;
  ASSERT_TRUE(job.Start(TesoutPath(), {"plot", "--base", base, "--output", dir / "fifo", dir / "big.tsd"}));
  int fd = open((dir / "fifo").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  char first = 0;
  ASSERT_EQ(read(fd, &first, 1), 1);
  job.Signal(SIGINT);
  std::string got = ReadAll(fd);
  close(fd);
  ProcessResult r = job.Wait();
  EXPECT_EQ(r.status, 1) << r.err;
  const std::string cancel = "!CANCELLED;";
  // Once, last (only the line end follows).
  std::size_t at = got.find(cancel);
  ASSERT_NE(at, std::string::npos) << got.substr(got.size() > 200 ? got.size() - 200 : 0);
  EXPECT_EQ(got.rfind(cancel), at);
  EXPECT_EQ(got.find_first_not_of("\r\n", at + cancel.size()), std::string::npos);
}

// The job writes a file: the signal comes while the temporary file exists.
TEST(AbortSignal, LeavesNoFileBehind) {
  TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir / "big.tsd", BigDesign(600000)));
  for (const SignalCase& s : kSignals) {
    SCOPED_TRACE(s.name);
    ChildProcess job;
    ASSERT_TRUE(job.Start(TesoutPath(), {"plot", "--base", ExampleBase(), "--output", dir / "out.plt", dir / "big.tsd"}));
    // Wait until the job is writing its temporary file, then hold it there.
    std::string temp;
    for (int polls = 0; temp.empty() && polls < 200000; ++polls) {
      for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        std::error_code ec;
        if (e.path().filename().string().rfind(".tesout-", 0) == 0 && std::filesystem::file_size(e.path(), ec) > 0) {
          temp = e.path().string();
        }
      }
      if (temp.empty()) usleep(200);
    }
    ASSERT_FALSE(temp.empty()) << "the job never wrote its output";
    job.Signal(SIGSTOP);
    if (!FileExists(temp)) GTEST_SKIP() << "the job finished before it could be held";
    job.Signal(s.number);
    job.Signal(SIGCONT);
    ProcessResult r = job.Wait();
    ASSERT_TRUE(r.exited) << "ended by signal " << r.signal;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(MessageLines(r.err), std::vector<std::string>{std::string("tesout: the job was aborted by ") + s.name});
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"big.tsd"});
  }
}

// A signal while the design is still being read: nothing is sent and no
// output file is made. The design comes through a FIFO, so the signal
// surely comes before the check (the program has its handlers once it
// opens the FIFO).
TEST(AbortSignal, BeforeTheJobStartsNothingIsSent) {
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "design").c_str(), 0600), 0);
  ChildProcess job;
  ASSERT_TRUE(job.Start(TesoutPath(), {"plot", "--base", ExampleBase(), "--output", dir / "out.plt", dir / "design"}));
  int fd = open((dir / "design").c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  job.Signal(SIGTERM);
  // The signal ends the reading: the rest of the design may find no reader.
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &before);
  const std::string text = BigDesign(10000);
  EXPECT_LE(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fd);
  sigaction(SIGPIPE, &before, nullptr);
  ProcessResult r = job.Wait();
  ASSERT_TRUE(r.exited) << "ended by signal " << r.signal;
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(MessageLines(r.err), std::vector<std::string>{"tesout: the job was aborted by SIGTERM"});
  EXPECT_EQ(r.err.find("box:"), std::string::npos) << "the job started: " << r.err;
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"design"});
}

// True once the process runs tesout and has `path` open (its fd table
// links to it): the job has reached its wait for the design.
bool HasOpen(pid_t pid, const std::string& path) {
  std::error_code ec;
  const std::string proc = "/proc/" + std::to_string(pid);
  if (std::filesystem::read_symlink(proc + "/exe", ec) != std::filesystem::canonical(TesoutPath(), ec)) return false;
  for (const auto& e : std::filesystem::directory_iterator(proc + "/fd", ec)) {
    if (std::filesystem::read_symlink(e.path(), ec) == path) return true;
  }
  return false;
}

// The first signal ends a wait for a design that does not come: a FIFO
// that no writer opens, and a FIFO whose writer never writes.
TEST(AbortSignal, EndsAWaitForTheDesign) {
  for (bool writer : {false, true}) {
    SCOPED_TRACE(writer ? "a writer that never writes" : "no writer");
    TempDir dir;
    const std::string design = dir / "design";
    ASSERT_EQ(mkfifo(design.c_str(), 0600), 0);
    // Open for reading and writing, the test holds a writer without waiting for a reader.
    int held = writer ? open(design.c_str(), O_RDWR | O_CLOEXEC) : -1;
    ChildProcess job;
    ASSERT_TRUE(job.Start(TesoutPath(), {"plot", "--base", ExampleBase(), "--output", dir / "out.plt", design}));
    bool waiting = false;
    for (int polls = 0; !waiting && polls < 100000; ++polls) {
      waiting = HasOpen(job.pid(), design);
      if (!waiting) usleep(200);
    }
    EXPECT_TRUE(waiting) << "tesout never opened the design";
    job.Signal(SIGTERM);
    ProcessResult r = job.Wait();
    if (held >= 0) close(held);
    EXPECT_FALSE(r.timed_out) << "one SIGTERM did not end the wait";
    ASSERT_TRUE(r.exited) << "ended by signal " << r.signal;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(MessageLines(r.err), std::vector<std::string>{"tesout: the job was aborted by SIGTERM"});
    EXPECT_FALSE(FileExists(dir / "out.plt"));
  }
}

}  // namespace
