// What a send came to, as the library's own callers see it, beside the
// classic result the exports hand out: an abort and a byte count of 1 look
// alike to a host, never inside.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/scripted_user.h"
#include "support/channel_base.h"
#include "support/serial_fixture.h"
#include "transport/abort_flag.h"
#include "tesout/output.h"
#include "transport/output_channel.h"

namespace {

using transport::SendCode;

void TES_API Ignore(const void*, intptr_t) {}

constexpr const char* kFile = "[Setup]\nSkipFileDialog=2\n[Port Setup]\nPort=6\nPath=@BASE@\nFile Name=out\n";

TEST(SendStatus, EachPathSaysWhatHappenedAndKeepsTheExportsResult) {
  struct Case {
    const char* name;
    const char* device_ini;
    const char* application_extra;
    std::function<void()> before;  // after StartPrinter
    const char* text;
    SendCode code;
    int value;
  } cases[] = {
      {"file", kFile, "", [] { sendstr("IN;"); }, "PU;", SendCode::kDone, 6},
      {"empty text", kFile, "", [] {}, "", SendCode::kDone, 0},
      {"aborted", kFile, "", [] { SetAbort(1); }, "PU;", SendCode::kAborted, 1},
      {"callback", kFile, "", [] {}, "PU;", SendCode::kDone, 0},
      {"port that did not open", "[Port Setup]\nPort=0\n", "[Ports]\nCOM1=@BASE@/no-such-port\n", [] { SetAbort(0); },
       "PU;", SendCode::kDeviceError, -1},
      // No printer entry: the printer device did not open; the string is
      // counted as the classic result always did, and reported as refused.
      {"printer device that did not open", "[Port Setup]\nPort=7\n", "", [] {}, "PU;", SendCode::kDeviceError, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChannelBase base(c.device_ini, c.application_extra);
    if (std::string(c.name) == "callback") TsSetPort(Ignore, 0);
    ui::script::QueueAnswer("OK");  // the port's open error, or the printer device's notice
    OutputJobRecord job = JobFor("design");
    StartPrinter(nullptr, 0, &job);
    c.before();
    transport::SendStatus status = SendBytes(c.text, 0);
    EXPECT_EQ(status.code, c.code);
    EXPECT_EQ(status.value, c.value);
    EndPrinter(nullptr);
  }
}

// A write the file system refuses (a file size limit, in a child process):
// an OS failure with its errno; the export still returns the byte counter.
TEST(SendStatus, RefusedFileWriteIsAnOsFailureWithItsErrno) {
  ChannelBase base(kFile);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    OutputJobRecord job = JobFor("design");
    if (StartPrinter(nullptr, 0, &job) != 1) _exit(10);
    const std::string big(100000, 'x');  // larger than a block: written at once
    transport::SendStatus status = SendBytes(big.data(), static_cast<int>(big.size()));
    int code = 0;
    if (status.code != SendCode::kOsFailure) code |= 1;
    if (status.os_error != EFBIG) code |= 2;
    if (status.value != 1000) code |= 4;
    if (GetAbortFlag() == 0) code |= 8;
    EndPrinter(nullptr);
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// On a serial line: delivered, or stopped by a hang-up (a device error),
// after which reading stops too.
TEST(SendStatus, SerialLineDeliversOrReportsTheHangUp) {
  SerialBase base("[Port Setup]\nPort=0\ncommset=9600,n,8,1,x\n");
  base.device().HangUpAt(3);
  OutputJobRecord job = JobFor("design");
  ASSERT_EQ(StartPrinter(MainWindow(), 0, &job), 1);
  transport::SendStatus first = SendBytes("IN;", 0);
  EXPECT_EQ(first.code, SendCode::kDone);
  ASSERT_TRUE(base.device().WaitForBytes(3, kDeviceWaitMs));
  // The device has closed the line once it has the three bytes.
  EXPECT_EQ(SendBytes("PU0,0;", 0).code, SendCode::kDeviceError);
  EXPECT_EQ(SendBytes("PU;", 0).code, SendCode::kAborted);
  // Nothing can come from the line any more: a read gives up at once
  // instead of waiting out its ten minutes.
  EXPECT_EQ(GetCommChar(GetPortID(), 600000), -1);
  EXPECT_EQ(EndPrinter(MainWindow()), 1);
}

}  // namespace
