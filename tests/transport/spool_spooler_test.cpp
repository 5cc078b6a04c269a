// The spooler program against real writers: jobs spooled by this process
// or by forked writer processes, sent by a tesout-spooler child process
// through its output channel to the pseudo-terminal device simulator.
#include <algorithm>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "support/channel_base.h"
#include "support/serial_fixture.h"
#include "support/sha256.h"
#include "support/spooler_process.h"
#include "transport/abort_flag.h"
#include "tesout/output.h"
#include "transport/output_channel.h"
#include "transport/spool_file.h"
#include "transport/spool_header.h"
#include "transport/spooler_finder.h"

namespace {

constexpr int kEventMs = 60000;  // bound for another process's work

// COM1 on the simulator, spooled into <base>/spool; the spooler finds the
// device by its plotter name and sends in lumps of 256 bytes.
const char kSpoolingCutter[] =
    "[Setup]\nplottername=Spool Cutter\n[Port Setup]\nPort=0\nSpool=2\nRemoteSpool=@BASE@/spool\n"
    "commset=9600,n,8,1\nTXThreshold=2048\nTXLumps=256\n";

// A job's data: text lines with a caret now and then, seeded.
std::string JobBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes;
  while (bytes.size() < size) {
    bytes += "PD" + std::to_string(random() % 100000) + "," + std::to_string(random() % 100000) + ";";
    if (random() % 7 == 0) bytes += "^";
    if (random() % 5 == 0) bytes += "\r\n";
  }
  bytes.resize(size);
  return bytes;
}

class Spooling {
 public:
  Spooling() : base_(kSpoolingCutter) {
    std::filesystem::create_directory(spool_dir());
    chmod(spool_dir().c_str(), 0700);  // the spooler serves only a private directory
  }
  SerialSimulator& device() { return base_.device(); }
  std::string spool_dir() const { return base_.dir() + "/spool"; }
  std::string log() const { return base_.dir() + "/spooler.log"; }
  std::string debug() const { return base_.dir() + "/spooler.debug"; }
  std::unique_ptr<SpoolerProcess> StartSpooler(const std::vector<std::string>& extra = {}) {
    return std::make_unique<SpoolerProcess>(base_.dir(), spool_dir(), log(), debug(), extra);
  }
  std::vector<std::string> SpoolFiles(const std::string& suffix = ".TMP") const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(spool_dir())) {
      std::string name = entry.path().filename().string();
      if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
        names.push_back(name);
      }
    }
    return names;
  }

 private:
  SerialBase base_;
};

// Sends data in pieces of `piece` bytes.
void SendInPieces(const std::string& data, std::size_t from, std::size_t to, std::size_t piece = 97) {
  for (std::size_t at = from; at < to; at += piece) {
    bsendstr(data.data() + at, static_cast<int32_t>(std::min(piece, to - at)));
  }
}

// Spools a whole job in this process; returns EndPrinter's result.
int SpoolJob(const std::string& data, int hold_lock = 0) {
  OutputJobRecord job = JobFor("design");
  job.hold_spool_lock = hold_lock;
  if (StartPrinter(nullptr, 0, &job) != 1) return -1;
  SendInPieces(data, 0, data.size());
  return EndPrinter(nullptr);
}

// A writer process: spools data, and when stop_at is reached tells the
// parent through `told` and waits to be killed; when `go` is given it waits
// there for a byte instead, then finishes.
pid_t ForkWriter(const std::string& data, std::size_t stop_at, int told, int go, int hold_lock) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  OutputJobRecord job = JobFor("design");
  job.hold_spool_lock = hold_lock;
  if (StartPrinter(nullptr, 0, &job) != 1) _exit(1);
  std::size_t at = std::min(stop_at, data.size());
  SendInPieces(data, 0, at);
  if (stop_at <= data.size()) {
    char c = 'k';
    (void)!write(told, &c, 1);
    if (go < 0) {
      for (;;) pause();
    }
    (void)!read(go, &c, 1);
    SendInPieces(data, at, data.size());
  }
  _exit(EndPrinter(nullptr) == 0 ? 0 : 2);
}

int ExitStatus(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A megabyte goes out while it is still being written: the spooler starts
// before the writer is halfway, reads only below the writer's lock (each
// read is made under a read lock of its own range, and the debug log says
// where the lock was), and the device gets exactly the job's bytes.
TEST(Spooler, StreamsAMegabyteToTheDeviceWhileTheWriterWrites) {
  Spooling s;
  auto spooler = s.StartSpooler();
  const std::string data = JobBytes(1 << 20, 1);
  OutputJobRecord job = JobFor("design");
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  SendInPieces(data, 0, data.size() / 2);
  ASSERT_TRUE(s.device().WaitForBytes(1, kEventMs)) << "nothing sent while the job was being written";
  SendInPieces(data, data.size() / 2, data.size());
  ASSERT_EQ(EndPrinter(nullptr), 0);
  ASSERT_TRUE(s.device().WaitForBytes(data.size(), kEventMs));
  ASSERT_TRUE(WaitUntil([&] { return !FileLinesWith(s.log(), " sent").empty(); }, kEventMs));
  EXPECT_EQ(Sha256Hex(s.device().Received()), Sha256Hex(data));
  EXPECT_EQ(s.device().ReceivedCount(), data.size());
  int status = -1;
  EXPECT_TRUE(spooler->Stop(kEventMs, &status));
  EXPECT_EQ(status, 0);
  EXPECT_GT(FileLinesWith(s.debug(), "below the lock at").size(), 0u);
  EXPECT_EQ(FileLinesWith(s.debug(), "inside the writer's lock").size(), 0u);
  EXPECT_EQ(FileLinesWith(s.log(), "bytes " + std::to_string(data.size()) + " ").size(), 1u);
  EXPECT_TRUE(s.SpoolFiles().empty()) << "the file stays after its last byte went out";
}

// Writers killed at random points leave files the spooler never sends and
// moves aside; a completed job after them goes out whole. Every second job
// holds its lock on the first bytes to the end; the others use the sliding
// lock and are killed before it first moves.
TEST(Spooler, KilledWritersAreNeverSentAndAreMovedAside) {
  Spooling s;
  auto spooler = s.StartSpooler();
  std::mt19937 random(13);
  const std::string data = JobBytes(30000, 2);
  constexpr int kKills = 20;
  for (int i = 0; i < kKills; ++i) {
    const int hold = i % 2 == 0 ? 1 : 0;
    const std::size_t stop_at = hold ? random() % data.size() : random() % 4800;
    SCOPED_TRACE("writer " + std::to_string(i) + " killed after " + std::to_string(stop_at) + " bytes");
    int told[2];
    ASSERT_EQ(pipe(told), 0);
    pid_t writer = ForkWriter(data, stop_at, told[1], -1, hold);
    ASSERT_GT(writer, 0);
    char c = 0;
    ASSERT_EQ(read(told[0], &c, 1), 1);
    kill(writer, SIGKILL);
    EXPECT_EQ(ExitStatus(writer), 128 + SIGKILL);
    close(told[0]);
    close(told[1]);
  }
  ASSERT_TRUE(WaitUntil([&] { return s.SpoolFiles(".broken").size() == kKills; }, kEventMs))
      << s.SpoolFiles(".broken").size() << " files moved aside";
  const std::string last = JobBytes(12000, 3);
  ASSERT_EQ(SpoolJob(last), 0);
  ASSERT_TRUE(s.device().WaitForBytes(last.size(), kEventMs));
  ASSERT_TRUE(WaitUntil([&] { return !FileLinesWith(s.log(), " sent").empty(); }, kEventMs));
  EXPECT_TRUE(spooler->Stop(kEventMs, nullptr));
  EXPECT_EQ(s.device().Received(), last);
  EXPECT_EQ(FileLinesWith(s.log(), "broken: its writer ended without completing it").size(), kKills);
  EXPECT_EQ(FileLinesWith(s.log(), " sent").size(), 1u);
  EXPECT_EQ(FileLinesWith(s.debug(), "spool read").size(), FileLinesWith(s.debug(), "spool read SPL").size());
}

// A writer of a long job killed after the job began to go out: what went
// out is a prefix of the job (never a byte the writer had not finished),
// the rest is not sent, and the file is moved aside.
TEST(Spooler, WriterKilledWhileItsJobGoesOutStopsTheJobAtAPrefix) {
  Spooling s;
  auto spooler = s.StartSpooler();
  const std::string data = JobBytes(200000, 7);
  int told[2];
  ASSERT_EQ(pipe(told), 0);
  pid_t writer = ForkWriter(data, 100000, told[1], -1, 0);
  char c = 0;
  ASSERT_EQ(read(told[0], &c, 1), 1);
  ASSERT_TRUE(s.device().WaitForBytes(1, kEventMs)) << "nothing went out while the job was written";
  kill(writer, SIGKILL);
  EXPECT_EQ(ExitStatus(writer), 128 + SIGKILL);
  close(told[0]);
  close(told[1]);
  ASSERT_TRUE(WaitUntil([&] { return s.SpoolFiles(".broken").size() == 1; }, kEventMs));
  EXPECT_TRUE(spooler->Stop(kEventMs, nullptr));
  const std::string received = s.device().Received();
  EXPECT_LT(received.size(), 100000u);
  EXPECT_TRUE(data.compare(0, received.size(), received) == 0) << "the device got bytes that are not the job's";
  EXPECT_EQ(FileLinesWith(s.log(), "broken: its writer ended without completing it").size(), 1u);
}

// Two writers at once: the one that completes first is sent first, each
// job whole.
TEST(Spooler, TwoWritersAtOnceAreSentWholeInTheOrderTheyCompleted) {
  Spooling s;
  auto spooler = s.StartSpooler();
  const std::string first = JobBytes(20000, 4), second = JobBytes(15000, 5);
  int told[2], go[2];
  ASSERT_EQ(pipe(told), 0);
  ASSERT_EQ(pipe(go), 0);
  // The first writer writes half its job, then waits while the second one
  // spools a whole job.
  pid_t slow = ForkWriter(first, first.size() / 2, told[1], go[0], 1);
  char c = 0;
  ASSERT_EQ(read(told[0], &c, 1), 1);
  pid_t quick = ForkWriter(second, second.size() + 1, told[1], -1, 1);
  EXPECT_EQ(ExitStatus(quick), 0);
  ASSERT_EQ(write(go[1], "g", 1), 1);
  EXPECT_EQ(ExitStatus(slow), 0);
  for (int fd : {told[0], told[1], go[0], go[1]}) close(fd);
  ASSERT_TRUE(s.device().WaitForBytes(first.size() + second.size(), kEventMs));
  ASSERT_TRUE(WaitUntil([&] { return FileLinesWith(s.log(), " sent").size() == 2; }, kEventMs));
  EXPECT_TRUE(spooler->Stop(kEventMs, nullptr));
  EXPECT_TRUE(s.device().Received() == second + first) << "the jobs arrived mixed or out of order";
}

// A spooler stopped in the middle of a job leaves the file; the next one
// sends it from its start, once.
TEST(Spooler, RestartedSpoolerSendsTheInterruptedJobFromItsStartOnce) {
  Spooling s;
  const std::string data = JobBytes(300000, 6);
  ASSERT_EQ(SpoolJob(data), 0);
  auto first = s.StartSpooler();
  ASSERT_TRUE(s.device().WaitForBytes(20000, kEventMs));
  // The device stops taking bytes, so the job cannot end before the stop.
  s.device().SetReading(false);
  kill(first->pid(), SIGTERM);
  s.device().SetReading(true);
  int status = -1;
  ASSERT_TRUE(first->WaitForExit(kEventMs, &status));
  EXPECT_EQ(status, 0);
  std::vector<std::string> stopped = FileLinesWith(s.log(), "stopped");
  ASSERT_EQ(stopped.size(), 1u);
  const std::size_t at = stopped[0].find(" bytes ");
  ASSERT_NE(at, std::string::npos);
  const std::size_t sent_before = std::stoul(stopped[0].substr(at + 7));
  EXPECT_LT(sent_before, data.size());
  EXPECT_EQ(s.SpoolFiles().size(), 1u);

  auto second = s.StartSpooler({"--once"});
  ASSERT_TRUE(second->WaitForExit(kEventMs, &status));
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(s.device().WaitForBytes(sent_before + data.size(), kEventMs));
  const std::string received = s.device().Received();
  EXPECT_EQ(received.size(), sent_before + data.size());
  EXPECT_TRUE(received.compare(0, sent_before, data, 0, sent_before) == 0);
  EXPECT_EQ(Sha256Hex(received.substr(sent_before)), Sha256Hex(data));
  EXPECT_EQ(FileLinesWith(s.log(), " sent").size(), 1u);
  EXPECT_TRUE(s.SpoolFiles().empty());
}

// A spooler waiting at the lock of a writer that is still writing stops on
// SIGTERM; once the writer has finished, the next spooler sends the job
// from its start.
TEST(Spooler, StopWhileWaitingAtTheWritersLockLeavesTheJobForTheNextSpooler) {
  Spooling s;
  const std::string data = JobBytes(120000, 8);
  int told[2], go[2];
  ASSERT_EQ(pipe(told), 0);
  ASSERT_EQ(pipe(go), 0);
  pid_t writer = ForkWriter(data, 60000, told[1], go[0], 0);
  char c = 0;
  ASSERT_EQ(read(told[0], &c, 1), 1);
  auto first = s.StartSpooler();
  ASSERT_TRUE(WaitUntil([&] { return !FileLinesWith(s.debug(), "for the writer's lock").empty(); }, kEventMs));
  EXPECT_FALSE(FileLinesWith(s.debug(), "below the lock at").empty());
  int status = -1;
  ASSERT_TRUE(first->Stop(kEventMs, &status));
  EXPECT_EQ(status, 0);
  std::vector<std::string> stopped = FileLinesWith(s.log(), "stopped");
  ASSERT_EQ(stopped.size(), 1u);
  const std::size_t sent_before = std::stoul(stopped[0].substr(stopped[0].find(" bytes ") + 7));
  ASSERT_TRUE(s.device().WaitForBytes(sent_before, kEventMs));

  ASSERT_EQ(write(go[1], "g", 1), 1);
  EXPECT_EQ(ExitStatus(writer), 0);
  for (int fd : {told[0], told[1], go[0], go[1]}) close(fd);
  auto second = s.StartSpooler({"--once"});
  ASSERT_TRUE(second->WaitForExit(kEventMs, &status));
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(s.device().WaitForBytes(sent_before + data.size(), kEventMs));
  const std::string received = s.device().Received();
  EXPECT_EQ(received.size(), sent_before + data.size());
  EXPECT_TRUE(received.compare(0, sent_before, data, 0, sent_before) == 0);
  EXPECT_EQ(Sha256Hex(received.substr(sent_before)), Sha256Hex(data));
  EXPECT_TRUE(s.SpoolFiles().empty());
}

// Control records are carried out on the port as in a direct job; an
// escaped caret is one caret.
TEST(Spooler, ControlRecordsAreCarriedOutOnThePort) {
  Spooling s;
  OutputJobRecord job = JobFor("design");
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  sendstr("IN;^");
  ControlChar('P', 0x02);
  sendstr("PU;");
  ASSERT_EQ(EndPrinter(nullptr), 0);
  auto spooler = s.StartSpooler({"--once"});
  int status = -1;
  ASSERT_TRUE(spooler->WaitForExit(kEventMs, &status));
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(s.device().WaitForBytes(7, kEventMs));
  EXPECT_EQ(s.device().Received(), "IN;^PU;");
  EXPECT_EQ(FileLinesWith(s.debug(), "Tool change.").size() + FileLinesWith(s.log(), "Tool change.").size(), 1u);
}

// Spool files written by hand, as another writer might leave them: the
// header's output file goes into the spool directory under a plain name
// only; a file whose size is not the mark's, or that is no spool file, is
// moved aside as broken.
// A complete spool file written by hand as `name` in dir: the header of a
// job for port_text, the completion mark for body, then body and tail.
void WriteSpoolFileByHand(const std::string& dir, const std::string& name, const char* port_text,
                          const std::string& body, const std::string& tail = "") {
  OutputJobRecord job = JobFor("design");
  std::memcpy(job.port_text, port_text, std::min(std::strlen(port_text), sizeof job.port_text));
  job.spool_record_mode = 2;
  std::string file = transport::BuildSpoolHeader(job);
  file.replace(transport::kSpoolMarkAt, transport::kSpoolMarkSize, transport::BuildCompletionMark(body.size(), 1));
  WriteWholeFile(dir + "/.staging", file + body + tail);
  std::filesystem::rename(dir + "/.staging", dir + "/" + name);
}

// What stands at the output file's name before the job.
enum class Planted { kNothing, kOwnFile, kLink, kHardLink, kOtherUsersFile };

TEST(Spooler, HandWrittenFilesAreCheckedBeforeAnythingIsSent) {
  struct Case {
    const char* port_text;
    std::string body;
    std::string tail;     // bytes after the body that the mark does not count
    bool spool_file;      // false: the file is not a spool file at all
    const char* result;   // in the job's log line
    const char* output;   // file expected in the spool directory, "" for none
    Planted planted = Planted::kNothing;
  } cases[] = {
      {"job.plt", "IN;PU0,0;", "", true, " sent", "job.plt"},
      {"../escape.plt", "IN;", "", true, "failed: the header's output file is not a plain file name", ""},
      {"/tmp/abs.plt", "IN;", "", true, "failed: the header's output file is not a plain file name", ""},
      {"SPL0001.TMP", "IN;", "", true, "failed: the header's output file is not a plain file name", ""},
      {"job.plt", "IN;", "PU;", true, "broken: its writer ended", ""},
      {"job.plt", "IN;", "", false, "broken: its writer ended", ""},
      // An output file is put only over one the spooler could have made.
      {"job.plt", "IN;PU1,1;", "", true, " sent", "job.plt", Planted::kOwnFile},
      {"job.plt", "IN;", "", true, "failed: the output file job.plt is a symbolic link: not replaced", "",
       Planted::kLink},
      {"job.plt", "IN;", "", true, "failed: the output file job.plt has other links: not replaced", "",
       Planted::kHardLink},
      {"job.plt", "IN;", "", true, "failed: the output file job.plt belongs to another user (uid 65534): not replaced",
       "", Planted::kOtherUsersFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.port_text) + " " + c.result);
    if (c.planted == Planted::kOtherUsersFile && geteuid() != 0) continue;  // needs chown
    Spooling s;
    const std::string precious = s.spool_dir() + "/../precious", output = s.spool_dir() + "/job.plt";
    WriteWholeFile(precious, "precious");
    if (c.planted == Planted::kOwnFile) WriteWholeFile(output, "an earlier job's output");
    if (c.planted == Planted::kLink) ASSERT_EQ(symlink(precious.c_str(), output.c_str()), 0);
    if (c.planted == Planted::kHardLink) ASSERT_EQ(link(precious.c_str(), output.c_str()), 0);
    if (c.planted == Planted::kOtherUsersFile) {
      WriteWholeFile(output, "precious");
      ASSERT_EQ(chown(output.c_str(), 65534, 65534), 0);
    }
    if (c.spool_file) {
      WriteSpoolFileByHand(s.spool_dir(), "SPL00AB.TMP", c.port_text, c.body, c.tail);
    } else {
      WriteWholeFile(s.spool_dir() + "/.staging", "not a spool file\n");
      std::filesystem::rename(s.spool_dir() + "/.staging", s.spool_dir() + "/SPL00AB.TMP");
    }
    auto spooler = s.StartSpooler({"--once"});
    int status = -1;
    ASSERT_TRUE(spooler->WaitForExit(kEventMs, &status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(FileLinesWith(s.log(), c.result).size(), 1u) << ReadWholeFile(s.log());
    EXPECT_TRUE(s.SpoolFiles().empty());
    EXPECT_FALSE(FileExists(s.spool_dir() + "/../escape.plt"));
    EXPECT_EQ(ReadWholeFile(precious), "precious");
    if (*c.output != '\0') {
      EXPECT_EQ(ReadWholeFile(s.spool_dir() + "/" + c.output), c.body);
    } else if (c.planted == Planted::kNothing) {
      EXPECT_FALSE(FileExists(output));
    } else {
      EXPECT_EQ(ReadWholeFile(output), "precious");
    }
  }
}

// Jobs the spooler's user did not write are never sent: a spool directory
// others may write to is not served, and a spool file of another user is
// skipped (one log line each); the user's own job beside it goes out.
TEST(Spooler, JobsOfOtherUsersAndSharedDirectoriesAreNotSent) {
  Spooling s;
  ASSERT_EQ(chmod(s.spool_dir().c_str(), 01777), 0);
  WriteSpoolFileByHand(s.spool_dir(), "SPL0001.TMP", "COM1", "FORGED;");
  {
    auto spooler = s.StartSpooler({"--once"});
    int status = -1;
    ASSERT_TRUE(spooler->WaitForExit(kEventMs, &status));
    EXPECT_EQ(status, 0);
  }
  EXPECT_EQ(FileLinesWith(s.log(), s.spool_dir() + ": writable by other users; its spool files are not sent").size(), 1u)
      << ReadWholeFile(s.log());
  EXPECT_EQ(s.SpoolFiles(), std::vector<std::string>{"SPL0001.TMP"});
  ASSERT_EQ(chmod(s.spool_dir().c_str(), 0700), 0);
  if (geteuid() != 0) {
    EXPECT_EQ(s.device().Received(), "");
    GTEST_SKIP() << "a spool file of another user needs chown";
  }
  ASSERT_EQ(chown((s.spool_dir() + "/SPL0001.TMP").c_str(), 65534, 65534), 0);
  OutputJobRecord job = JobFor("design");
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  sendstr("IN;PU0,0;");
  ASSERT_EQ(EndPrinter(nullptr), 0);
  auto spooler = s.StartSpooler({"--once"});
  int status = -1;
  ASSERT_TRUE(spooler->WaitForExit(kEventMs, &status));
  ASSERT_TRUE(s.device().WaitForBytes(9, kEventMs));
  EXPECT_EQ(s.device().Received(), "IN;PU0,0;");
  EXPECT_EQ(FileLinesWith(s.log(), "SPL0001.TMP: belongs to another user (uid 65534); skipped").size(), 1u)
      << ReadWholeFile(s.log());
  EXPECT_EQ(s.SpoolFiles(), std::vector<std::string>{"SPL0001.TMP"});
}

// A FIFO named like a spool file neither blocks the spooler nor is sent:
// it is skipped with one log line, and the job beside it goes out.
TEST(Spooler, AFifoOfASpoolFilesNameIsSkippedAndBlocksNothing) {
  Spooling s;
  ASSERT_EQ(mkfifo((s.spool_dir() + "/SPL0000.TMP").c_str(), 0600), 0);
  OutputJobRecord job = JobFor("design");
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  sendstr("IN;PU0,0;");
  ASSERT_EQ(EndPrinter(nullptr), 0);
  auto spooler = s.StartSpooler({"--once"});
  int status = -1;
  ASSERT_TRUE(spooler->WaitForExit(kEventMs, &status));
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(s.device().WaitForBytes(9, kEventMs));
  EXPECT_EQ(s.device().Received(), "IN;PU0,0;");
  EXPECT_EQ(FileLinesWith(s.log(), "SPL0000.TMP: is not a regular file; skipped").size(), 1u) << ReadWholeFile(s.log());
  struct stat st;
  ASSERT_EQ(lstat((s.spool_dir() + "/SPL0000.TMP").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace

namespace {

// With nothing to send for its idle time the spooler ends by itself, gives
// its pid file up, and still sends the job that was there at its end.
TEST(Spooler, IdleSpoolerSendsWhatIsLeftAndEnds) {
  Spooling spooling;
  const std::string pid_file = transport::SpoolerPidFilePath(spooling.spool_dir() + "/..");
  const std::string data = JobBytes(3000, 7);
  ASSERT_EQ(SpoolJob(data), 0);  // spooled before the spooler starts: no spooler was there to take it
  auto spooler = spooling.StartSpooler({"--idle-exit", "1"});
  int status = -1;
  ASSERT_TRUE(spooler->WaitForExit(kEventMs, &status));
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(spooling.device().WaitForBytes(data.size(), kEventMs));
  EXPECT_TRUE(spooling.device().Received() == data);
  EXPECT_TRUE(spooling.SpoolFiles().empty());
  EXPECT_FALSE(std::filesystem::exists(pid_file));
  EXPECT_EQ(FileLinesWith(spooling.log(), "nothing to send for 1 s: the spooler ends").size(), 1u);
}

}  // namespace
