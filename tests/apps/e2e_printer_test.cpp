// `tesout plot` on the example cutter set to the printer device (port
// index 7), against a private CUPS server: the job reaches the queue's
// device byte for byte, and each reason the queue cannot take it has its
// box, its error line and exit status 1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "support/e2e_child.h"
#include "support/e2e_golden.h"
#include "support/e2e_process.h"

#ifdef TES_HAVE_PRIVATE_CUPSD
#include "support/private_cupsd.h"
#endif

namespace {

#ifdef TES_HAVE_PRIVATE_CUPSD

// Upper bound for a job to pass from the queue to its device file. The 9 below is the IPP job
// state "completed", so a job that ends canceled or aborted, which are other values, fails the
// comparison.
constexpr int kJobTimeoutMs = 60000;
constexpr int kJobCompleted = 9;

// A copy of the example base whose cutter prints to the printer device,
// with `entry` as its [devices] section (none when empty).
std::string PrinterBase(const TempDir& dir, const std::string& entry) {
  // The checks in here are EXPECT, since gtest's ASSERT macros return without a value and do not
  // compile in a function that returns a string.
  const std::string base = dir / "base";
  CopyTree(ExampleBase(), base);
  EXPECT_TRUE(ReplaceLineStarting(base + "/devices/vinyl_cutter.ini", "Port=", "Port=7"));
  if (!entry.empty()) {
    // The leading newline keeps the section header on a line of its own even if the ini file does
    // not end with one.
    WriteWholeFile(base + "/tesmira5.ini", ReadWholeFile(base + "/tesmira5.ini") + "\n[devices]\n" + entry + "\n");
  }
  return base;
}

ProcessResult PlotSign(const std::string& base) {
  return RunTesout({"plot", "--base", base, SourcePath("examples/base/designs/sign.tsd")}, 60000);
}

class PrinterPlot : public ::testing::Test {
 protected:
  // A skip or a failed assertion here keeps the test body from running, so the tests can rely on a
  // started server. The scope comes after Start, because it takes the address of the running
  // server.
  void SetUp() override {
    if (!PrivateCupsd::Installed()) GTEST_SKIP() << "cupsd is not installed (scripts/deps.sh installs it)";
    std::string error;
    ASSERT_TRUE(server_.Start(&error)) << error;
    scope_ = std::make_unique<CupsServerScope>(server_.server());
  }
  // Declared before scope_ so that it is destroyed after it: the scope ends while the server
  // object still exists.
  PrivateCupsd server_;
  std::unique_ptr<CupsServerScope> scope_;
};

TEST_F(PrinterPlot, JobReachesTheQueuesDeviceAsTheGoldenStream) {
  const std::string golden = ReadWholeFile(GoldenPath("sign_cutter.plt"));
  ASSERT_FALSE(golden.empty());
  std::string error;
  // The entry below names no queue with "cups:", so the queue is looked up under the device name
  // with its spaces turned into underscores. Both names have to stay in step.
  ASSERT_TRUE(server_.AddFileQueue("Tesmira_Output_Driver", &error)) << error;
  TempDir dir;
  ProcessResult r = PlotSign(PrinterBase(dir, "Tesmira Output Driver=tesout,LPT1:"));
  ASSERT_TRUE(r.exited) << r.err;
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(MessageLines(r.err), std::vector<std::string>{"tesout: output sent to printer queue Tesmira_Output_Driver"})
      << r.err;
  // The exit of tesout only shows that the job was handed over. The device file is read after the
  // job has ended, or the comparison could see part of the stream.
  ASSERT_EQ(server_.WaitForJobEnd(server_.LastJobId(), kJobTimeoutMs), kJobCompleted) << server_.Log();
  EXPECT_TRUE(SameBytes("received by the queue's device", golden,
                        ReadWholeFile(server_.DeviceFile("Tesmira_Output_Driver"))));
}

TEST_F(PrinterPlot, QueueThatCannotTakeTheJobFailsThePlot) {
  std::string error;
  ASSERT_TRUE(server_.AddFileQueue("refusing", &error)) << error;
  ASSERT_TRUE(server_.AddFileQueue("stopped", &error)) << error;
  ASSERT_EQ(server_.Command({"cupsreject", "refusing"}), 0);
  ASSERT_EQ(server_.Command({"cupsdisable", "stopped"}), 0);
  std::string nobody = "127.0.0.1:" + std::to_string(UnusedLoopbackPort());
  struct Case {
    std::string server;
    std::string entry;
    std::string box;
  } cases[] = {
      {server_.server(), "", "box: Cut | Tesmira Output Driver not installed in Print Manager |"},
      {server_.server(), "Tesmira Output Driver=tesout", "box: Cut | ERROR Installing Tesmira Output Driver |"},
      {nobody, "Tesmira Output Driver=cups:refusing,LPT1:", "box: Cut | The print server " + nobody + " is not running. |"},
      {server_.server(), "Tesmira Output Driver=tesout,LPT1:",
       "box: Cut | The printer queue Tesmira_Output_Driver does not exist. |"},
      {server_.server(), "Tesmira Output Driver=cups:refusing,LPT1:",
       "box: Cut | The printer queue refusing does not accept jobs. |"},
      {server_.server(), "Tesmira Output Driver=cups:stopped,LPT1:", "box: Cut | The printer queue stopped is stopped. |"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    CupsServerScope scope(c.server);
    TempDir dir;
    ProcessResult r = PlotSign(PrinterBase(dir, c.entry));
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(c.box), std::string::npos) << r.err;
    EXPECT_EQ(MessageLines(r.err), std::vector<std::string>{"tesout: the output of device 0 could not be opened"})
        << r.err;
  }
  EXPECT_EQ(server_.LastJobId(), 0);
}

// A print server that takes the connection and never answers: tesout
// waits for it, and the first SIGTERM ends the wait as an abort.
TEST(PrinterWait, ASilentServerIsGivenUpAtTheFirstSignal) {
  int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
  CupsServerScope scope("127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
  TempDir dir;
  ChildProcess job;
  ASSERT_TRUE(job.Start(TesoutPath(), {"plot", "--base", PrinterBase(dir, "Tesmira Output Driver=tesout,LPT1:"),
                                       SourcePath("examples/base/designs/sign.tsd")}));
  // Once the request has arrived, tesout waits for its answer.
  pollfd incoming = {listener, POLLIN, 0};
  ASSERT_EQ(poll(&incoming, 1, kJobTimeoutMs), 1) << "tesout never connected";
  int connection = accept(listener, nullptr, nullptr);
  ASSERT_GE(connection, 0);
  pollfd request = {connection, POLLIN, 0};
  ASSERT_EQ(poll(&request, 1, kJobTimeoutMs), 1) << "tesout sent no request";
  char bytes[4096];
  EXPECT_GT(read(connection, bytes, sizeof bytes), 0);
  job.Signal(SIGTERM);
  ProcessResult r = job.Wait();
  close(connection);
  close(listener);
  EXPECT_FALSE(r.timed_out) << "one SIGTERM did not end the wait";
  ASSERT_TRUE(r.exited) << "ended by signal " << r.signal;
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(MessageLines(r.err), std::vector<std::string>{"tesout: the job was aborted by SIGTERM"}) << r.err;
  // Given up for the signal, not ended by a time-out of the connection.
  EXPECT_EQ(r.err.find("box:"), std::string::npos) << r.err;
}

#else

TEST(PrinterPlot, JobReachesTheQueuesDeviceAsTheGoldenStream) {
  GTEST_SKIP() << "built without libcups: no private CUPS server for this test";
}

#endif

}  // namespace
