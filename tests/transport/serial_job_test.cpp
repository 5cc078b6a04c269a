// Whole jobs through StartPrinter, bsendstr and EndPrinter to a device
// simulated on a real pseudo-terminal: every byte arrives in order under
// XON/XOFF, a Cancel completes the string begun, a hang-up ends the job.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ui/dialog_items.h"
#include "platform/ui/scripted_user.h"
#include "support/serial_fixture.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"

namespace {

constexpr const char* kXonJob = "[Port Setup]\nPort=0\ncommset=9600,n,8,1,x\nTXThreshold=100\nTXLumps=1\n";

std::string Pattern(std::size_t size) {
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 31 + (i >> 9)) & 0xFF);
  return data;
}

// Sends data in blocks as a job does; false when a send reported an abort.
bool SendAll(const std::string& data, std::size_t block) {
  for (std::size_t at = 0; at < data.size(); at += block) {
    std::size_t n = std::min(block, data.size() - at);
    if (GetAbortFlag() != 0) return false;
    bsendstr(data.data() + at, static_cast<int32_t>(n));
  }
  return GetAbortFlag() == 0;
}

TEST(SerialJob, QuarterMegabyteArrivesWholeAtThresholdHundredAndLumpOne) {
  SerialBase base(kXonJob);
  OutputJobRecord job = JobFor("sign.tsd");
  ASSERT_EQ(StartPrinter(MainWindow(), 0, &job), 1);
  ASSERT_NE(transport::AbortDialogWindow(), nullptr);
  const std::string data = Pattern(256 * 1024);
  EXPECT_TRUE(SendAll(data, 512));
  EXPECT_EQ(Channel().byte_counter, static_cast<int64_t>(data.size()));
  EXPECT_EQ(TesBytesSent(), static_cast<int64_t>(data.size()));  // what a host shows as progress
  EXPECT_EQ(EndPrinter(MainWindow()), 0);
  ASSERT_TRUE(base.device().WaitForBytes(data.size(), kDeviceWaitMs));
  EXPECT_TRUE(base.device().Received() == data);
  EXPECT_TRUE(ui::script::BoxLog().empty());
}

TEST(SerialJob, XoffStopsOutputWithinAFewBytesAndXonResumesIt) {
  SerialBase base(kXonJob);
  const std::string data = Pattern(256 * 1024);
  base.device().XoffAt(100 * 1024, 500);
  OutputJobRecord job = JobFor("sign.tsd");
  ASSERT_EQ(StartPrinter(MainWindow(), 0, &job), 1);
  EXPECT_TRUE(SendAll(data, 512));
  EXPECT_EQ(EndPrinter(MainWindow()), 0);
  ASSERT_TRUE(base.device().WaitForBytes(data.size(), kDeviceWaitMs));
  EXPECT_TRUE(base.device().Received() == data);
  EXPECT_GE(base.device().CountAtXoff(), 100u * 1024);
  // The line stopped at the XOFF and only the device's XON started it again:
  // the port neither resumed its output nor lost a byte while it waited.
  EXPECT_TRUE(base.device().HeldUntilXon());
}

TEST(SerialJob, CancelDuringAStringCompletesThatStringAndSendsNothingAfter) {
  SerialBase base(kXonJob);
  const std::string first = "IN;";
  // More than the terminal buffers: the port is still writing the string
  // when the XOFF comes, however late the device gets to read.
  const std::string second = Pattern(256 * 1024);
  base.device().XoffAt(first.size() + 2000, 600000);  // held until the user has cancelled
  OutputJobRecord job = JobFor("sign.tsd");
  ASSERT_EQ(StartPrinter(MainWindow(), 0, &job), 1);
  sendstr(first.c_str());
  ASSERT_EQ(Channel().byte_counter, 3);
  // Once the device holds the line in mid-string, the user clicks Cancel
  // and answers Yes; then the device takes the rest.
  std::function<void()> cancel_when_held = [&] {
    if (!base.device().Holding()) {
      ui::script::Queue(ui::script::Action::Call(cancel_when_held).In("ABORTDLG").After(1));
      return;
    }
    ui::SendDlgItemMessage(transport::AbortDialogWindow(), IDCANCEL, BM_CLICK, 0, 0);
    base.device().SendXonNow();
  };
  ui::script::Queue(ui::script::Action::Call(cancel_when_held).In("ABORTDLG"));
  ui::script::QueueAnswer("Yes");
  bsendstr(second.data(), static_cast<int32_t>(second.size()));
  EXPECT_EQ(GetAbortFlag(), 1);
  EXPECT_EQ(ui::DlgItemText(transport::AbortDialogWindow(), 426), "Aborting");
  EXPECT_EQ(sendstr("PU;"), 1);  // the abort flag: nothing sent
  EXPECT_EQ(EndPrinter(MainWindow()), 1);
  ASSERT_TRUE(base.device().WaitForAllWritten(kDeviceWaitMs));
  EXPECT_TRUE(base.device().Received() == first + second);
  EXPECT_LT(base.device().CountAtXoff(), first.size() + second.size());  // held in mid-string
  EXPECT_TRUE(base.device().HeldUntilXon());
  std::vector<std::string> boxes = ui::script::BoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "box: Pausing | Do you want to quit? | Yes No -> Yes");
}

TEST(SerialJob, HangUpShowsTheLineErrorAndAbortsTheJob) {
  SerialBase base(kXonJob);
  base.device().HangUpAt(50 * 1024);
  OutputJobRecord job = JobFor("sign.tsd");
  ASSERT_EQ(StartPrinter(MainWindow(), 0, &job), 1);
  ui::script::QueueAnswer("Cancel");
  EXPECT_FALSE(SendAll(Pattern(256 * 1024), 512));
  EXPECT_TRUE(base.device().HungUp());
  EXPECT_EQ(GetAbortFlag(), 1);
  EXPECT_EQ(sendstr("PU;"), 1);
  EXPECT_EQ(EndPrinter(MainWindow()), 1);
  EXPECT_EQ(GetPortID(), -1);
  std::vector<std::string> boxes = ui::script::BoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "box: COM Port Error | Break Detected - Check connection and power. | Retry Cancel -> Cancel");
}

}  // namespace
