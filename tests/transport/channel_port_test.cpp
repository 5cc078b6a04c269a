// The output channel on COM and LPT port indexes: the port paths, the
// parallel side of platform/comm, "Use DOS Device", a parallel-port job
// read from a FIFO by another process, and the blocks a parallel port gets.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/comm/parallel_port.h"
#include "transport/port_paths.h"
#include "platform/ui/scripted_user.h"
#include "support/channel_base.h"
#include "support/serial_fake_line.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"

namespace {

TEST(ChannelPort, PortPathsComeFromThePortsSectionOrTheDefaults) {
  ChannelBase base("", "[Ports]\nCOM2=/dev/ttyUSB0\nlpt2=@BASE@/printer\n");
  struct Case {
    const char* name;
    std::string path;
  } cases[] = {
      {"COM1", "/dev/ttyS0"}, {"com2", "/dev/ttyUSB0"}, {"COM3", "/dev/ttyS2"}, {"COM4", "/dev/ttyS3"},
      {"LPT1", "/dev/lp0"},   {"LPT2", base.Path("printer")}, {"COM5", ""},  {"File", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(comm::PortDevicePath(c.name), c.path) << c.name;
  EXPECT_EQ(comm::DefaultPortPath("LPT2"), "/dev/lp1");
}

TEST(ChannelPort, ParallelSideAcceptsFilesAndFifosOnly) {
  ChannelBase base("");
  errno = 0;
  EXPECT_EQ(comm::OpenParallelPath(base.Path("missing"), 0), -1);
  EXPECT_EQ(errno, ENODEV);
  EXPECT_EQ(comm::OpenParallelPath(base.dir(), 0), -1);
  EXPECT_EQ(comm::OpenParallelPort(3, 0), -1);

  // A FIFO nobody reads is not ready.
  std::string fifo = base.Path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(comm::OpenParallelPath(fifo, 0), -1);
  EXPECT_EQ(errno, ENXIO);

  // A regular file takes job after job; it reports no printer status.
  std::string file = base.Path("printer");
  WriteWholeFile(file, "first;");
  int fd = comm::OpenParallelPath(file, 0);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(comm::WriteParallelPort(fd, "second;", 7, 100), 7);
  EXPECT_EQ(comm::ParallelPortStatus(fd), -1);
  EXPECT_EQ(comm::ParallelPortErrors(fd), 0);
  EXPECT_EQ(comm::CloseParallelPort(fd), 0);
  EXPECT_EQ(ReadWholeFile(file), "first;second;");
}

TEST(ChannelPort, DosDeviceFileTakesThePortsOutput) {
  ChannelBase base("[Port Setup]\nPort=0\nUse DOS Device=1\n");
  WriteWholeFile(base.Path("COM1.DOS"), "an earlier, longer job;");
  OutputJobRecord job = JobFor("design");
  ASSERT_EQ(StartPrinter(nullptr, 1, &job), 1);
  EXPECT_GE(GetFileHandle(), 0);
  EXPECT_EQ(GetPortID(), -1);
  EXPECT_EQ(Channel().progress_step, 100);
  sendstr("IN;");
  sendstr("PU0,0;");
  EXPECT_EQ(EndPrinter(nullptr), 0);
  EXPECT_EQ(ReadWholeFile(base.Path("COM1.DOS")), "IN;PU0,0;");
  EXPECT_EQ(GetFileHandle(), -1);
}

// A byte pattern with every byte value.
std::string Pattern(std::size_t size) {
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return data;
}

// Reads the FIFO in another process until the writer closes it, into `copy`.
pid_t StartReader(const std::string& fifo, const std::string& copy) {
  pid_t child = fork();
  if (child != 0) return child;
  int in = open(fifo.c_str(), O_RDONLY);
  int out = open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (in < 0 || out < 0) _exit(2);
  char buffer[4096];
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n <= 0) break;
    if (write(out, buffer, static_cast<size_t>(n)) != n) _exit(3);
  }
  _exit(0);
}

TEST(ChannelPort, ParallelJobArrivesByteForByteThroughAFifo) {
  ChannelBase base("[Port Setup]\nPort=4\n", "[Ports]\nLPT1=@BASE@/lpt1\n");
  std::string fifo = base.Path("lpt1");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  pid_t reader = StartReader(fifo, base.Path("received"));
  ASSERT_GT(reader, 0);

  OutputJobRecord job = JobFor("design");
  ASSERT_EQ(StartPrinter(nullptr, 1, &job), 1);
  EXPECT_EQ(GetPortID(), 128);
  std::string data = Pattern(10000);
  for (std::size_t at = 0; at < data.size(); at += 1000) bsendstr(data.data() + at, 1000);
  EXPECT_EQ(EndPrinter(nullptr), 0);

  int status = 0;
  ASSERT_EQ(waitpid(reader, &status, 0), reader);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ReadWholeFile(base.Path("received")), data);
}

// The shipped TXThreshold 100 and TXLumps 1 do not split a parallel
// port's strings: each goes out whole, in writes of up to 64 KiB.
TEST(ChannelPort, ParallelPortTakesEachStringWholeInBlocks) {
  ChannelBase base("[Port Setup]\nPort=4\nTXThreshold=100\nTXLumps=1\n", "[Ports]\nLPT1=@BASE@/lpt1\n");
  auto line = std::make_shared<FakeLineState>();
  line->bytes_per_look = 1 << 20;
  FakeLineOpener opener(line);
  OutputJobRecord job = JobFor("design");
  ASSERT_EQ(StartPrinter(nullptr, 1, &job), 1);
  const std::string data = Pattern(100000);
  sendstr("IN;");
  bsendstr(data.data(), static_cast<int32_t>(data.size()));
  sendstr("PU;");
  EXPECT_EQ(EndPrinter(nullptr), 0);
  EXPECT_EQ(line->on_line, "IN;" + data + "PU;");
  EXPECT_EQ(line->write_sizes, (std::vector<std::size_t>{3, 65536, 100000 - 65536, 3}));
}

TEST(ChannelPort, UnopenableDosDeviceFallsBackToThePort) {
  // LPT1.DOS does not exist; the port itself is a file here.
  ChannelBase base("[Port Setup]\nPort=4\nUse DOS Device=1\n", "[Ports]\nLPT1=@BASE@/lpt1\n");
  WriteWholeFile(base.Path("lpt1"), "");
  OutputJobRecord job = JobFor("design");
  ASSERT_EQ(StartPrinter(nullptr, 1, &job), 1);
  EXPECT_EQ(GetFileHandle(), -1);
  EXPECT_EQ(GetPortID(), 128);
  sendstr("IN;");
  EXPECT_EQ(EndPrinter(nullptr), 0);
  EXPECT_EQ(ReadWholeFile(base.Path("lpt1")), "IN;");
}

TEST(ChannelPort, FailedPortOpenMakesEndPrinterReportIt) {
  ChannelBase base("[Port Setup]\nPort=0\n", "[Ports]\nCOM1=@BASE@/no-such-port\n");
  OutputJobRecord job = JobFor("design");
  EXPECT_EQ(StartPrinter(nullptr, 1, &job), 0);
  EXPECT_TRUE(Channel().open_failed);
  EXPECT_EQ(EndPrinter(nullptr), 1);
}

// Spooling applies only below port index 7, with copies and without the
// no-dialog flag; spool mode 1 without a spooler program and a printer
// device that is not installed are refused loudly.
TEST(ChannelPort, SpoolingWithoutASpoolerAndPrinterDeviceAreRefusedWithAMessage) {
  const char* file = "[Setup]\nSkipFileDialog=2\n[Port Setup]\nPort=6\nSpool=1\nPath=@BASE@\nFile Name=x\n";
  struct Case {
    const char* ini;
    int no_dialog;
    int copies;
    int started;
    const char* text;  // the refusal shown, "" for none
  } cases[] = {
      {file, 0, 1, 0, "Unable to load spooler.exe"},
      {file, 0, 0, 1, ""},
      {file, 1, 1, 1, ""},
      {"[Port Setup]\nPort=7\nSpool=1\n", 0, 1, 0, "Tesmira Output Driver not installed in Print Manager"},
  };
  // No spooler program lies beside the test program.
  unsetenv("TESOUT_SPOOLER");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ini) + " no-dialog " + std::to_string(c.no_dialog) + " copies " +
                 std::to_string(c.copies));
    ChannelBase base(c.ini);
    OutputJobRecord job = JobFor("design");
    job.copies = c.copies;
    EXPECT_EQ(StartPrinter(nullptr, c.no_dialog, &job), c.started);
    EXPECT_EQ(Channel().spool_mode, 0);
    EXPECT_EQ(ui::script::BoxLog().size(), *c.text == '\0' ? 0u : 1u);
    if (*c.text != '\0') {
      EXPECT_EQ(LogLinesWith(c.text).size(), 1u);
    }
    if (c.started == 1) {
      EXPECT_EQ(EndPrinter(nullptr), 0);
    }
  }
}

}  // namespace
