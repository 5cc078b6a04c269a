// Whole jobs through StartPrinter, sendstr/bsendstr and EndPrinter to a
// printer queue of a private CUPS server whose device is a file: the bytes
// arrive whole and in order, an aborted job is cancelled at the server, and
// each reason a queue cannot take a job has its message and fails the job.
#include <gtest/gtest.h>

#include <string>

#include "host/host.h"
#include "platform/ui/scripted_user.h"
#include "support/channel_base.h"
#include "support/private_cupsd.h"
#include "support/sha256.h"
#include "transport/abort_flag.h"
#include "transport/comm_functions.h"
#include "transport/output_channel.h"

namespace {

constexpr int kJobTimeoutMs = 60000;
constexpr int kJobCompleted = 9;
constexpr int kJobCanceled = 7;

// One server for the tests of this file, started at the first use.
PrivateCupsd* SharedServer(std::string* error) {
  static PrivateCupsd server;
  static bool started = server.Start(error);
  return started ? &server : nullptr;
}

#define REQUIRE_CUPSD()                                                                          \
  if (!PrivateCupsd::Installed()) GTEST_SKIP() << "cupsd is not installed (scripts/deps.sh installs it)"

// A device on port index 7 whose printer entry names `queue`.
std::string DeviceIni() { return "[Port Setup]\nPort=7\n"; }
std::string EntryFor(const std::string& queue) {
  return "[devices]\nTesmira Output Driver=cups:" + queue + ",LPT1:\n";
}

std::string Pattern(std::size_t size) {
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 131 + (i >> 11)) & 0xFF);
  return data;
}

class PrinterJob : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_CUPSD();
    std::string error;
    server_ = SharedServer(&error);
    ASSERT_NE(server_, nullptr) << error;
    scope_ = std::make_unique<CupsServerScope>(server_->server());
  }

  // A file queue named after the running test.
  std::string AddQueue(std::string name = "") {
    if (name.empty()) name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::string error;
    EXPECT_TRUE(server_->AddFileQueue(name, &error)) << error;
    return name;
  }

  PrivateCupsd* server_ = nullptr;
  std::unique_ptr<CupsServerScope> scope_;
};

// Strings go out whole and in order, each counted as sent: one of 10 bytes,
// one far over 198 bytes, one of raw bytes with NULs. The job and its one
// document are named PRINTFILE and sent in the raw format.
TEST_F(PrinterJob, StringsArriveWholeAndInOrderAsOneRawJob) {
  std::string queue = AddQueue("Cutter_Out");
  ChannelBase base("[Port Setup]\nPort=7\nOutputDriver=Cutter Out\n", "[devices]\nCutter Out=tesout,LPT1:\n");
  const std::string ten = "PA10,20;\r\n";
  const std::string long_string = "PD" + std::string(300, '1') + ";";
  const std::string binary("\x1b\x00\x01\xff\x00z", 6);

  OutputJobRecord job = JobFor("sign.tsd");
  ASSERT_EQ(StartPrinter(host::GetWindowHandle(1), 0, &job), 1);
  EXPECT_NE(transport::AbortDialogWindow(), nullptr);
  sendstr(ten.c_str());
  EXPECT_EQ(Channel().byte_counter, 10);
  sendstr(long_string.c_str());
  bsendstr(binary.data(), static_cast<int32_t>(binary.size()));
  EXPECT_EQ(Channel().byte_counter, static_cast<int64_t>(ten.size() + long_string.size() + binary.size()));
  EXPECT_EQ(EndPrinter(host::GetWindowHandle(1)), 0);
  EXPECT_EQ(transport::AbortDialogWindow(), nullptr);
  EXPECT_TRUE(ui::script::BoxLog().empty());

  int id = server_->LastJobId();
  ASSERT_EQ(server_->WaitForJobEnd(id, kJobTimeoutMs), kJobCompleted);
  EXPECT_EQ(ReadWholeFile(server_->DeviceFile(queue)), ten + long_string + binary);
  EXPECT_EQ(server_->JobName(id), "PRINTFILE");
  std::string log = server_->Log();
  std::string job_tag = "[Job " + std::to_string(id) + "] ";
  EXPECT_NE(log.find(job_tag + "File of type application/vnd.cups-raw queued"), std::string::npos);
  EXPECT_NE(log.find("document-name-supplied=PRINTFILE"), std::string::npos);
  std::string jobs;
  server_->Command({"lpstat", "-W", "completed", "-o", queue}, &jobs);
  EXPECT_NE(jobs.find(queue + "-" + std::to_string(id)), std::string::npos) << jobs;
}

TEST_F(PrinterJob, OneMebibyteArrivesByteForByte) {
  std::string queue = AddQueue();
  ChannelBase base(DeviceIni(), EntryFor(queue));
  const std::string data = Pattern(1 << 20);
  OutputJobRecord job = JobFor("sign.tsd");
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  // Blocks of changing sizes, as a job's strings come.
  for (std::size_t at = 0, n = 1; at < data.size(); at += n, n = n % 4093 + 7) {
    n = std::min(n, data.size() - at);
    bsendstr(data.data() + at, static_cast<int32_t>(n));
  }
  EXPECT_EQ(Channel().byte_counter, static_cast<int64_t>(data.size()));
  EXPECT_EQ(EndPrinter(nullptr), 0);
  ASSERT_EQ(server_->WaitForJobEnd(server_->LastJobId(), kJobTimeoutMs), kJobCompleted);
  EXPECT_EQ(Sha256Hex(ReadWholeFile(server_->DeviceFile(queue))), Sha256Hex(data));
}

// An aborted job is cancelled at the server: nothing reaches the device,
// no ENDDOC message, EndPrinter reports the abort.
TEST_F(PrinterJob, AbortedJobIsCancelledAtTheServer) {
  std::string queue = AddQueue();
  ChannelBase base(DeviceIni(), EntryFor(queue));
  OutputJobRecord job = JobFor("sign.tsd");
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  sendstr("IN;PA0,0;PD100,100;");
  SetAbort(1);
  EXPECT_EQ(sendstr("PU;"), 1);  // the abort flag; nothing sent
  EXPECT_EQ(EndPrinter(nullptr), 1);
  EXPECT_TRUE(LogLinesWith("ENDDOC").empty());
  EXPECT_TRUE(LogLinesWith("DRIVER ERROR").empty());
  EXPECT_EQ(server_->WaitForJobEnd(server_->LastJobId(), kJobTimeoutMs), kJobCanceled);
  EXPECT_EQ(ReadWholeFile(server_->DeviceFile(queue)), "");
}

// A job that sends no data ends cleanly: nothing is left pending at the
// server (an empty document would be refused), no driver error, and
// EndPrinter reports success.
TEST_F(PrinterJob, JobWithoutDataEndsCleanly) {
  std::string queue = AddQueue();
  ChannelBase base(DeviceIni(), EntryFor(queue));
  OutputJobRecord job = JobFor("sign.tsd");
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  EXPECT_EQ(sendstr(""), 0);
  EXPECT_EQ(EndPrinter(nullptr), 0);
  EXPECT_TRUE(LogLinesWith("DRIVER ERROR").empty());
  EXPECT_EQ(server_->WaitForJobEnd(server_->LastJobId(), kJobTimeoutMs), kJobCanceled);
  EXPECT_EQ(ReadWholeFile(server_->DeviceFile(queue)), "");
}

// Every reason a queue cannot take the job: one box naming it, the job
// fails (StartPrinter 0, EndPrinter 1) and nothing is sent.
TEST_F(PrinterJob, QueueThatCannotTakeTheJobFailsItWithOneMessage) {
  std::string rejecting = AddQueue("refusing_queue");
  std::string stopped = AddQueue("stopped_queue");
  ASSERT_EQ(server_->Command({"cupsreject", rejecting}), 0);
  ASSERT_EQ(server_->Command({"cupsdisable", stopped}), 0);
  std::string nobody = "127.0.0.1:" + std::to_string(UnusedLoopbackPort());
  struct Case {
    std::string server;
    std::string queue;
    std::string text;
  } cases[] = {
      {nobody, "refusing_queue", "The print server " + nobody + " is not running."},
      {server_->server(), "no_such_queue", "The printer queue no_such_queue does not exist."},
      {server_->server(), rejecting, "The printer queue refusing_queue does not accept jobs."},
      {server_->server(), stopped, "The printer queue stopped_queue is stopped."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CupsServerScope scope(c.server);
    ChannelBase base(DeviceIni(), EntryFor(c.queue));
    int jobs_before = server_->LastJobId();
    OutputJobRecord job = JobFor("sign.tsd");
    EXPECT_EQ(StartPrinter(nullptr, 0, &job), 0);
    EXPECT_EQ(ui::script::BoxLog().size(), 1u);
    EXPECT_EQ(LogLinesWith(c.text).size(), 1u);
    EXPECT_EQ(transport::AbortDialogWindow(), nullptr);
    // A host that sends anyway hears of it once.
    sendstr("IN;");
    sendstr("PU;");
    EXPECT_EQ(LogLinesWith("DRIVER ERROR -1").size(), 1u);
    EXPECT_EQ(EndPrinter(nullptr), 1);
    EXPECT_EQ(server_->LastJobId(), jobs_before);
  }
}

// A server that goes away in the middle of a job: the refusal is reported
// once as a driver error, the job fails, and the program lives on.
TEST_F(PrinterJob, ServerEndingMidJobFailsTheJobWithOneDriverError) {
  PrivateCupsd own;
  std::string error;
  ASSERT_TRUE(own.Start(&error)) << error;
  ASSERT_TRUE(own.AddFileQueue("lost", &error)) << error;
  CupsServerScope scope(own.server());
  ChannelBase base(DeviceIni(), EntryFor("lost"));
  OutputJobRecord job = JobFor("sign.tsd");
  ASSERT_EQ(StartPrinter(nullptr, 0, &job), 1);
  sendstr("IN;");
  own.Stop();
  const std::string block = Pattern(64 * 1024);
  for (int i = 0; i < 64; ++i) bsendstr(block.data(), static_cast<int32_t>(block.size()));
  EXPECT_EQ(GetAbortFlag(), 0);
  EXPECT_EQ(LogLinesWith("DRIVER ERROR").size(), 1u);
  EXPECT_EQ(EndPrinter(nullptr), 1);
  EXPECT_EQ(LogLinesWith("@ ENDDOC").size(), 0u);
  EXPECT_EQ(LogLinesWith("@ ABORTDOC").size(), 1u);  // the cancel finds no server either
}

// EscapeComm 8 counts the queues of the same server; 0 when none runs.
TEST(PrinterQueues, EscapeCommCountsTheServersQueues) {
  REQUIRE_CUPSD();
  PrivateCupsd own;
  std::string error;
  ASSERT_TRUE(own.Start(&error)) << error;
  CupsServerScope scope(own.server());
  EXPECT_EQ(transport::EscapeComm(-1, transport::kEscapeCountPrinters), 0);
  ASSERT_TRUE(own.AddFileQueue("first", &error)) << error;
  EXPECT_EQ(transport::EscapeComm(-1, transport::kEscapeCountPrinters), 1);
  ASSERT_TRUE(own.AddFileQueue("second", &error)) << error;
  ASSERT_TRUE(own.AddForwardQueue("third", "ipp://127.0.0.1:9/printers/x", &error)) << error;
  EXPECT_EQ(transport::EscapeComm(-1, transport::kEscapeCountPrinters), 3);
  own.Stop();
  EXPECT_EQ(transport::EscapeComm(-1, transport::kEscapeCountPrinters), 0);
}

}  // namespace
