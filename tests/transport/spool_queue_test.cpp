// The spooled jobs as a user sees them: their state records as the real
// spooler writes them (a tesout-spooler child sending to the device
// simulator, or failing on a port that does not exist), a waiting job
// cancelled, a job being sent cancelled, a failed job sent again, and the
// spool names a record keeps from new jobs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "support/channel_base.h"
#include "support/serial_fixture.h"
#include "support/scratch_dir.h"
#include "support/spooler_process.h"
#include "transport/output_channel.h"
#include "transport/spool_file.h"
#include "transport/spool_job_state.h"
#include "transport/spool_name.h"
#include "transport/spool_queue.h"

namespace {

using transport::SpoolJobView;

constexpr int kEventMs = 60000;  // bound for another process's work

// Device 0 spools for COM1 (the simulator), device 1 for COM2, whose
// terminal does not exist; both into <base>/spool.
const char kCutter[] =
    "[Setup]\nplottername=Queue Cutter\n[Port Setup]\nPort=0\nSpool=2\nRemoteSpool=@BASE@/spool\n"
    "commset=9600,n,8,1,x\nTXThreshold=2048\nTXLumps=256\n";
const char kMissingPort[] = "COM2=@BASE@/no-such-tty\n";

class Queue {
 public:
  Queue() : base_(kCutter, kMissingPort) { std::filesystem::create_directory(dir()); }
  SerialSimulator& device() { return base_.device(); }
  std::string dir() const { return base_.dir() + "/spool"; }
  std::string base() const { return base_.dir(); }
  std::unique_ptr<SpoolerProcess> StartSpooler() {
    return std::make_unique<SpoolerProcess>(base(), dir(), base() + "/spooler.log", base() + "/spooler.debug");
  }
  // Spools data for COM1 (port 0) or COM2 (port 1); returns the job's name.
  std::string Spool(const std::string& data, int port = 0) {
    OutputJobRecord job = JobFor("design.tsd");
    if (port != 0) WriteDevicePort(port);
    if (StartPrinter(nullptr, 0, &job) != 1) return "";
    bsendstr(data.data(), static_cast<int32_t>(data.size()));
    if (EndPrinter(nullptr) != 0) return "";
    if (port != 0) WriteDevicePort(0);
    return std::filesystem::path(transport::Spool().last_job).filename().string();
  }
  SpoolJobView Look(const std::string& name) {
    SpoolJobView job;
    EXPECT_TRUE(transport::LookAtSpoolJob(dir(), name, &job)) << name;
    return job;
  }
  // Waits until the job's state is `state`.
  bool WaitFor(const std::string& name, const std::string& state) {
    return WaitUntil([&] { return Look(name).state.state == state; }, kEventMs);
  }

 private:
  void WriteDevicePort(int port) {
    const std::string ini = base() + "/device0.ini";
    std::string text = ReadWholeFile(ini);
    const std::size_t at = text.find("Port=");
    text.replace(at, 6, "Port=" + std::to_string(port));
    ASSERT_TRUE(WriteWholeFile(ini, text));
  }
  SerialBase base_;
};

std::string Data(std::size_t size) {
  std::string data;
  while (data.size() < size) data += "PD" + std::to_string(data.size()) + ",77;\r\n";
  data.resize(size);
  return data;
}

// A job waits while no spooler runs, is sent once one does, and its record
// says so after its file is gone, with the header's port and document.
TEST(SpoolQueue, AJobWaitsIsSentAndKeepsItsRecord) {
  Queue q;
  const std::string data = Data(20000);
  const std::string name = q.Spool(data);
  ASSERT_FALSE(name.empty());
  SpoolJobView job = q.Look(name);
  EXPECT_EQ(job.state.state, "waiting");
  EXPECT_EQ(job.state.body_bytes, static_cast<int64_t>(data.size()));
  EXPECT_EQ(job.state.port_text.rfind("COM1:9600", 0), 0u) << job.state.port_text;
  EXPECT_EQ(job.state.document_path, "design.tsd");

  auto spooler = q.StartSpooler();
  ASSERT_TRUE(q.WaitFor(name, "sent"));
  EXPECT_TRUE(q.device().WaitForBytes(data.size(), kEventMs));
  job = q.Look(name);
  EXPECT_EQ(job.state.sent_bytes, static_cast<int64_t>(data.size()));
  EXPECT_EQ(job.state.reason, "");
  EXPECT_FALSE(std::filesystem::exists(q.dir() + "/" + name));
  std::vector<SpoolJobView> jobs;
  ASSERT_TRUE(transport::ListSpoolJobs(q.dir(), &jobs));
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].name, name);
}

// A port that does not exist: the job fails with the port's own reason and
// is set aside; with the port fixed, retry puts it back and it goes out.
TEST(SpoolQueue, AFailedJobSaysWhyAndGoesOutOnRetry) {
  Queue q;
  const std::string data = Data(3000);
  const std::string name = q.Spool(data, 1);
  ASSERT_FALSE(name.empty());
  {
    auto spooler = q.StartSpooler();
    ASSERT_TRUE(q.WaitFor(name, "failed"));
  }
  SpoolJobView job = q.Look(name);
  EXPECT_NE(job.state.reason.find("COM2"), std::string::npos) << job.state.reason;
  EXPECT_NE(job.state.reason.find("no-such-tty"), std::string::npos) << job.state.reason;
  EXPECT_TRUE(std::filesystem::exists(q.dir() + "/" + name + ".failed"));

  // COM2 now names the simulator's terminal.
  std::filesystem::remove(q.base() + "/no-such-tty");
  std::filesystem::create_symlink(q.device().port_path(), q.base() + "/no-such-tty");
  std::string error;
  ASSERT_TRUE(transport::RetrySpoolJob(q.dir(), name, &error)) << error;
  EXPECT_EQ(q.Look(name).state.state, "waiting");
  EXPECT_FALSE(transport::RetrySpoolJob(q.dir(), name, &error));
  EXPECT_EQ(error, name + " is waiting: nothing to retry");
  auto spooler = q.StartSpooler();
  ASSERT_TRUE(q.WaitFor(name, "sent"));
  EXPECT_TRUE(q.device().WaitForBytes(data.size(), kEventMs));
  EXPECT_TRUE(q.device().Received() == data);
}

// Cancelled while waiting, a job never reaches the device; cancelled while
// it is held by the device's XOFF, it stops within one slice after the XON.
TEST(SpoolQueue, CancelTakesAWaitingJobOutAndStopsOneBeingSent) {
  Queue q;
  std::string error;
  const std::string waiting = q.Spool(Data(5000));
  ASSERT_EQ(transport::CancelSpoolJob(q.dir(), waiting, &error), transport::CancelOutcome::kCancelled) << error;
  EXPECT_EQ(q.Look(waiting).state.state, "failed");
  EXPECT_EQ(q.Look(waiting).state.reason, "cancelled");
  EXPECT_EQ(transport::CancelSpoolJob(q.dir(), waiting, &error), transport::CancelOutcome::kRemoved);
  SpoolJobView gone;
  EXPECT_FALSE(transport::LookAtSpoolJob(q.dir(), waiting, &gone));

  const std::string data = Data(400000);
  q.device().XoffAt(3000, 600000);  // held until the test sends XON
  const std::string sending = q.Spool(data);
  auto spooler = q.StartSpooler();
  ASSERT_TRUE(WaitUntil([&] { return q.device().CountAtXoff() != SIZE_MAX; }, kEventMs));
  ASSERT_TRUE(q.WaitFor(sending, "sending"));
  EXPECT_EQ(transport::CancelSpoolJob(q.dir(), sending, &error), transport::CancelOutcome::kStopping) << error;
  q.device().Send("\x11");
  ASSERT_TRUE(q.WaitFor(sending, "failed"));
  const SpoolJobView job = q.Look(sending);
  EXPECT_EQ(job.state.reason.rfind("cancelled after ", 0), 0u) << job.state.reason;
  EXPECT_LT(job.state.sent_bytes, static_cast<int64_t>(data.size()));
  int status = -1;
  EXPECT_TRUE(spooler->Stop(kEventMs, &status));
  EXPECT_LT(q.device().ReceivedCount(), data.size());
  EXPECT_EQ(q.device().Received().find(data.substr(0, 3000)), 0u);
}

// While a job's record stands, its spool name is never given to a new job:
// with every other name held by a record, the one free name is taken.
TEST(SpoolQueue, ARecordKeepsItsNameFromNewJobs) {
  ScratchDir scratch;
  const std::string dir = scratch.path();
  char free_name[16];
  std::snprintf(free_name, sizeof free_name, "SPL%04X.TMP", 0xBEEF);
  for (unsigned n = 0; n <= 0xFFFF; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "SPL%04X.TMP", n);
    if (std::string(name) != free_name) std::ofstream(transport::SpoolStatePath(dir + "/" + name)) << "state sent\n";
  }
  transport::CreatedSpoolFile created = transport::CreateSpoolFile(dir);
  ASSERT_GE(created.fd, 0) << created.error;
  close(created.fd);
  EXPECT_EQ(created.path, dir + "/" + free_name);
}

// Only the records of jobs that ended long enough ago go: not a recent
// one, and not one whose failed job can still be sent again.
TEST(SpoolQueue, PruningRemovesOldRecordsOfJobsThatEnded) {
  ScratchDir scratch;
  const std::string now = std::to_string(transport::SpoolClockNs());
  scratch.Write("SPL0001.TMP.state", "state sent\nchanged 100\n");
  scratch.Write("SPL0002.TMP.state", "state sent\nchanged " + now + "\n");
  scratch.Write("SPL0003.TMP.state", "state failed\nchanged 100\n");
  scratch.Write("SPL0003.TMP.failed", "data");
  scratch.Write("SPL0004.TMP.state", "state failed\nreason cancelled\nchanged 100\n");
  EXPECT_EQ(transport::PruneSpoolRecords(scratch.path(), transport::SpoolClockNs() - 1000000000), 2);
  EXPECT_FALSE(std::filesystem::exists(scratch / "SPL0001.TMP.state"));
  EXPECT_TRUE(std::filesystem::exists(scratch / "SPL0002.TMP.state"));
  EXPECT_TRUE(std::filesystem::exists(scratch / "SPL0003.TMP.state"));
  EXPECT_FALSE(std::filesystem::exists(scratch / "SPL0004.TMP.state"));
}

// A job's name comes from the command line: one that reaches past the
// spool directory's own files names no job, and nothing is removed.
TEST(SpoolQueue, ANameThatLeavesTheSpoolDirectoryNamesNoJob) {
  ScratchDir scratch;
  std::filesystem::create_directory(scratch / "SPL");
  scratch.Write(".TMP", "someone's file");
  scratch.Write(".TMP.state", "state failed\n");
  std::string error;
  SpoolJobView job;
  EXPECT_FALSE(transport::LookAtSpoolJob(scratch.path(), "SPL/../.TMP", &job));
  EXPECT_EQ(transport::CancelSpoolJob(scratch.path(), "SPL/../.TMP", &error), transport::CancelOutcome::kRefused);
  EXPECT_FALSE(transport::RetrySpoolJob(scratch.path(), "SPL/../.TMP", &error));
  EXPECT_TRUE(std::filesystem::exists(scratch / ".TMP"));
  EXPECT_TRUE(std::filesystem::exists(scratch / ".TMP.state"));
}

// Records are outside input: what a reader takes of one, and what not.
TEST(SpoolQueue, StateRecordsReadBackAndRefuseWhatIsNotOne) {
  transport::SpoolJobState state;
  state.state = "failed";
  state.reason = "line\nbreak";
  state.port_text = "COM1:9600,n,8,1";
  state.body_bytes = 12;
  state.changed_ns = 34;
  transport::SpoolJobState back;
  ASSERT_TRUE(transport::ParseSpoolJobState(transport::FormatSpoolJobState(state), &back));
  EXPECT_EQ(back.reason, "line break");
  EXPECT_EQ(back.port_text, state.port_text);
  EXPECT_EQ(back.body_bytes, 12);
  EXPECT_EQ(back.changed_ns, 34);
  const struct {
    const char* text;
    bool taken;
  } cases[] = {
      {"state sent\n", true},        {"state sent", false},   // a line without its end
      {"state bogus\n", false},      {"", false},
      {"bytes -5\nstate sent\n", true}, {"reason \x1b[2J\nstate failed\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(transport::ParseSpoolJobState(c.text, &back), c.taken);
    EXPECT_GE(back.body_bytes, 0);
    EXPECT_EQ(back.reason.find('\x1b'), std::string::npos);
  }
}

}  // namespace
