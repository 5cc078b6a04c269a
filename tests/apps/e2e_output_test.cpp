// Where --output PATH puts the job: a regular file is replaced whole and
// only by a successful job, through a temporary file no one else can plant;
// a device, FIFO, socket or standard output is written directly and stays
// what it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/e2e_child.h"
#include "support/e2e_process.h"

#ifdef TES_HAVE_SERIAL_SIMULATOR
#include "support/serial_simulator.h"
#endif

namespace {

std::string Sign() { return SourcePath("examples/base/designs/sign.tsd"); }

// The sign's whole output on the default device, written to a plain new file.
const std::string& Reference() {
  static const std::string bytes = [] {
    TempDir dir;
    ProcessResult r = RunTesout({"plot", "--base", ExampleBase(), "--output", dir / "ref.plt", Sign()});
    EXPECT_EQ(r.status, 0) << r.err;
    return ReadWholeFile(dir / "ref.plt");
  }();
  return bytes;
}

// The names in a directory (the temporary files a job must not leave).
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

ProcessResult PlotSignTo(const std::string& output) {
  return RunTesout({"plot", "--base", ExampleBase(), "--output", output, Sign()});
}

TEST(OutputPath, RegularFilesAreReplacedWholeAndLinksKept) {
  ASSERT_FALSE(Reference().empty());
  struct Case {
    const char* name;
    // Prepares the directory; returns the --output argument.
    std::string (*prepare)(const TempDir& dir);
    const char* check;  // the file that must hold the output afterwards
  } cases[] = {
      {"new file", [](const TempDir& d) { return d / "out.plt"; }, "out.plt"},
      {"old file replaced",
       [](const TempDir& d) {
         WriteWholeFile(d / "out.plt", std::string(100000, 'x'));
         return d / "out.plt";
       },
       "out.plt"},
      {"link planted at PATH.part is left alone",
       [](const TempDir& d) {
         WriteWholeFile(d / "victim", "precious");
         symlink((d / "victim").c_str(), (d / "out.plt.part").c_str());
         return d / "out.plt";
       },
       "out.plt"},
      {"link to a file: the file is replaced",
       [](const TempDir& d) {
         WriteWholeFile(d / "real.plt", "old");
         symlink("real.plt", (d / "out.plt").c_str());
         return d / "out.plt";
       },
       "real.plt"},
      {"255-character name", [](const TempDir& d) { return d / std::string(251, 'n') + ".plt"; },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string output = c.prepare(dir);
    std::vector<std::string> before = Names(dir.path());
    ProcessResult r = PlotSignTo(output);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(MessageLines(r.err), std::vector<std::string>{"tesout: output written to " + output});
    std::string file = c.check != nullptr ? dir / c.check : output;
    EXPECT_EQ(ReadWholeFile(file), Reference());
    // No temporary file is left, and nothing else appeared.
    std::vector<std::string> after = Names(dir.path());
    if (std::find(before.begin(), before.end(), std::filesystem::path(output).filename().string()) == before.end()) {
      before.push_back(std::filesystem::path(output).filename().string());
      std::sort(before.begin(), before.end());
    }
    EXPECT_EQ(after, before);
  }
  // The planted link's target and the link at a regular file survive.
  TempDir dir;
  WriteWholeFile(dir / "victim", "precious");
  symlink((dir / "victim").c_str(), (dir / "out.plt.part").c_str());
  ASSERT_EQ(PlotSignTo(dir / "out.plt").status, 0);
  EXPECT_EQ(ReadWholeFile(dir / "victim"), "precious");
  symlink("out.plt", (dir / "link.plt").c_str());
  ASSERT_EQ(PlotSignTo(dir / "link.plt").status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.plt"));
}

TEST(OutputPath, ReplacedFileKeepsItsPermissions) {
  TempDir dir;
  WriteWholeFile(dir / "out.plt", "old");
  chmod((dir / "out.plt").c_str(), 0640);
  ASSERT_EQ(PlotSignTo(dir / "out.plt").status, 0);
  struct stat st;
  ASSERT_EQ(stat((dir / "out.plt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(OutputPath, DevicesAndStandardOutputAreWrittenDirectly) {
  ASSERT_FALSE(Reference().empty());
  // /dev/null stays the device it is.
  ProcessResult r = PlotSignTo("/dev/null");
  EXPECT_EQ(r.status, 0) << r.err;
  struct stat st;
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));

  // "-": standard output.
  r = PlotSignTo("-");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, Reference());
  EXPECT_EQ(MessageLines(r.err), std::vector<std::string>{"tesout: output written to standard output"});

  // A FIFO with a reader, and a link to it: the reader gets the whole job.
  TempDir dir;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  symlink("fifo", (dir / "link").c_str());
  for (const char* name : {"fifo", "link"}) {
    SCOPED_TRACE(name);
    ChildProcess job;
    ASSERT_TRUE(job.Start(TesoutPath(), {"plot", "--base", ExampleBase(), "--output", dir / name, Sign()}));
    int fd = open((dir / "fifo").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    std::string got;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    r = job.Wait();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(got, Reference());
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"fifo", "link"}));
  }

  // A listening socket.
  int server = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::string socket_path = dir / "sock";
  std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(server, 1), 0);
  ChildProcess job;
  ASSERT_TRUE(job.Start(TesoutPath(), {"plot", "--base", ExampleBase(), "--output", socket_path, Sign()}));
  int peer = accept(server, nullptr, nullptr);
  ASSERT_GE(peer, 0);
  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = read(peer, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
  close(peer);
  close(server);
  r = job.Wait();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(got, Reference());
}

TEST(OutputPath, RefusedBeforeAnythingIsSent) {
  TempDir dir;
  WriteWholeFile(dir / "plain", "x");
  std::filesystem::create_directory(dir / "folder");
  struct Case {
    std::string output;
    std::string message;
  } cases[] = {
      {dir / "folder", "tesout: " + (dir / "folder") + ": is a directory"},
      {dir / "no/such/out.plt",
       "tesout: " + (dir / "no/such/out.plt") + ": cannot create output file: the folder " + (dir / "no/such") +
           " does not exist"},
      {dir / "plain/out.plt", "tesout: " + (dir / "plain/out.plt") + ": cannot create output file: Not a directory"},
      {"/dev/full", "tesout: /dev/full: error writing output: No space left on device"},
      // An unplugged adapter: never a regular file made in /dev.
      {"/dev/ttyTESOUT-unplugged", "tesout: /dev/ttyTESOUT-unplugged: no such device: is it connected?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    ProcessResult r = PlotSignTo(c.output);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(MessageLines(r.err), std::vector<std::string>{c.message}) << r.err;
    // A refused path is found before the job starts: no box was shown.
    if (c.output != "/dev/full") {
      EXPECT_EQ(r.err.find("box:"), std::string::npos) << r.err;
    }
  }
  EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"folder", "plain"}));
}

// A terminal (here a pseudo-terminal, as a USB serial adapter would be)
// gets the job's bytes unchanged, though its settings turn "\n" into
// "\r\n"; its settings are the same again afterwards.
TEST(OutputPath, ATerminalGetsTheBytesUnchanged) {
  ASSERT_FALSE(Reference().empty());
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const std::string slave_path = ptsname(master);
  // The test holds the terminal open, so what the job wrote stays readable.
  int slave = open(slave_path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  termios before{};
  ASSERT_EQ(tcgetattr(slave, &before), 0);
  ASSERT_NE(before.c_oflag & ONLCR, 0u) << "the terminal's defaults should change line ends";
  ProcessResult r = PlotSignTo(slave_path);
  EXPECT_EQ(r.status, 0) << r.err;
  std::string got;
  fcntl(master, F_SETFL, O_NONBLOCK);
  char buffer[4096];
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<std::size_t>(n));
  EXPECT_EQ(got, Reference());
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  close(slave);
  close(master);
}

#ifdef TES_HAVE_SERIAL_SIMULATOR
// A terminal given as the output takes the device's port settings for the
// job, as its COM port would (here 19200 baud, 2 stop bits and XON/XOFF
// from "commset"; a pseudo-terminal holds no other data format than 8N),
// and has its own again afterwards.
// The job is longer than the terminal's buffers hold, so the settings the
// device sees after its first bytes are those of the job still sending.
TEST(OutputPath, ATerminalGetsTheDevicePortSettingsWhileSending) {
  TempDir dir;
  const std::string base = dir / "base";
  CopyTree(ExampleBase(), base);
  ASSERT_TRUE(ReplaceLineStarting(base + "/devices/vinyl_cutter.ini", "commset=", "commset=19200,n,8,2,x"));
  std::string design = "units mm\n";
  for (int i = 0; i < 40000; ++i) design += "line " + std::to_string(i % 997) + " " + std::to_string(i % 331) + "\n";
  WriteWholeFile(dir / "long.tsd", design);
  SerialSimulator device;
  const termios before = device.LineSettings();
  device.NoteSettingsAt(1000);
  ProcessResult r = RunTesout({"plot", "--base", base, "--output", device.port_path(), dir / "long.tsd"});
  ASSERT_EQ(r.status, 0) << r.err;
  termios during{};
  ASSERT_TRUE(device.NotedSettings(&during));
  EXPECT_EQ(cfgetospeed(&during), B19200);
  EXPECT_EQ(during.c_cflag & (CSIZE | PARENB | PARODD | CSTOPB), static_cast<tcflag_t>(CS8 | CSTOPB));
  EXPECT_EQ(during.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
  EXPECT_EQ(during.c_oflag & OPOST, 0u);
  const termios after = device.LineSettings();
  EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  ASSERT_GT(device.ReceivedCount(), 200000u) << "the job must outgrow the terminal's buffers";
}
#endif

// Under a file-size limit (a service's LimitFSIZE, ulimit -f) the write
// fails with EFBIG: one line, exit 1, and no temporary file left, rather
// than the end of the program by SIGXFSZ.
TEST(OutputPath, AFileSizeLimitIsAWriteError) {
  TempDir dir;
  std::string design = "move 0 0\n";
  for (int i = 0; i < 3000; ++i) design += "line " + std::to_string(i % 40) + " " + std::to_string(i % 30) + "\n";
  ASSERT_TRUE(WriteWholeFile(dir / "big.tsd", design));
  const std::string out = dir / "out.plt";
  // The shell sets the limit (setrlimit) in the child and then becomes tesout.
  ProcessResult r = RunProcess("/bin/sh", {"-c", "ulimit -f 8 && exec \"$0\" \"$@\"", TesoutPath(), "plot", "--base",
                                           ExampleBase(), "--output", out, dir / "big.tsd"});
  ASSERT_TRUE(r.exited) << "ended by signal " << r.signal;
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(MessageLines(r.err), std::vector<std::string>{"tesout: " + out + ": error writing output: File too large"});
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"big.tsd"});
}

// The device's own file port (port index 6: [Port Setup] "Path" and "File
// Name") on a full device or past a file-size limit: one box, and the last
// line names the write error rather than only the abort that followed it.
TEST(OutputPath, TheFilePortsWriteErrorIsShownOnceAndNamed) {
  TempDir dir;
  std::string design = "move 0 0\n";
  for (int i = 0; i < 3000; ++i) design += "line " + std::to_string(i % 40) + " " + std::to_string(i % 30) + "\n";
  ASSERT_TRUE(WriteWholeFile(dir / "big.tsd", design));
  struct Case {
    std::string folder, name;
    const char* limit;  // shell commands before tesout
    std::string message;
  } cases[] = {
      {"/dev", "full", "", "tesout: /dev/full: error writing output: No space left on device"},
      {dir.path(), "out.plt", "ulimit -f 8 && ", "tesout: " + (dir / "out.plt") + ": error writing output: File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    TempDir base_dir;
    const std::string base = base_dir / "base";
    CopyTree(ExampleBase(), base);
    ASSERT_TRUE(ReplaceLineStarting(base + "/devices/vinyl_cutter.ini", "Port=",
                                    "Port=6\nPath=" + c.folder + "\nFile Name=" + c.name));
    ProcessResult r = RunProcess("/bin/sh", {"-c", std::string(c.limit) + "exec \"$0\" \"$@\"", TesoutPath(), "plot",
                                             "--base", base, dir / "big.tsd"});
    ASSERT_TRUE(r.exited) << "ended by signal " << r.signal;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(MessageLines(r.err), std::vector<std::string>{c.message}) << r.err;
    std::size_t boxes = 0;
    for (std::size_t at = r.err.find("box: Cutting | Error writing to file."); at != std::string::npos;
         at = r.err.find("box: Cutting | Error writing to file.", at + 1)) {
      ++boxes;
    }
    EXPECT_EQ(boxes, 1u) << r.err;
  }
  EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"big.tsd"});
}

// Two jobs with the same PATH at once: whichever renames last, the file is
// one whole job's output, never a mixture.
TEST(OutputPath, ConcurrentJobsLeaveOneWholeOutput) {
  TempDir dir;
  std::string lines[2];
  for (int k = 0; k < 2; ++k) {
    std::string text = "move 0 0\n";
    for (int i = 0; i < 20000; ++i) text += "line " + std::to_string((i * (k + 3)) % 40) + " " + std::to_string(i % 30) + "\n";
    ASSERT_TRUE(WriteWholeFile(dir / ("d" + std::to_string(k) + ".tsd"), text));
  }
  std::string alone[2];
  for (int k = 0; k < 2; ++k) {
    std::string design = dir / ("d" + std::to_string(k) + ".tsd");
    ASSERT_EQ(RunTesout({"plot", "--base", ExampleBase(), "--output", dir / ("alone" + std::to_string(k)), design}).status, 0);
    alone[k] = ReadWholeFile(dir / ("alone" + std::to_string(k)));
  }
  ASSERT_NE(alone[0], alone[1]);
  for (int round = 0; round < 3; ++round) {
    ChildProcess jobs[2];
    for (int k = 0; k < 2; ++k) {
      ASSERT_TRUE(jobs[k].Start(TesoutPath(), {"plot", "--base", ExampleBase(), "--output", dir / "same.plt",
                                               dir / ("d" + std::to_string(k) + ".tsd")}));
    }
    for (ChildProcess& job : jobs) EXPECT_EQ(job.Wait().status, 0);
    std::string result = ReadWholeFile(dir / "same.plt");
    EXPECT_TRUE(result == alone[0] || result == alone[1]) << "a mixture of " << result.size() << " bytes";
  }
  EXPECT_EQ(Names(dir.path()),
            (std::vector<std::string>{"alone0", "alone1", "d0.tsd", "d1.tsd", "same.plt"}));
}

}  // namespace
