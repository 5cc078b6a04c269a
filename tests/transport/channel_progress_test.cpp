// The output channel with its abort dialog on a port: the dialog is created
// unless the no-dialog flag is set, takes the progress messages, and its
// Pause holds the output while its Cancel stops the job.
#include <gtest/gtest.h>

#include <string>

#include "host/host.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/win_constants.h"
#include "support/channel_base.h"
#include "transport/abort_dialog.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"

namespace {

using ui::script::Action;

// LPT1 is a plain file here, so the job's bytes can be read back.
class ChannelProgress : public ::testing::Test {
 protected:
  explicit ChannelProgress(const std::string& extra = "")
      : base_("[Port Setup]\nPort=4\n" + extra, "[Ports]\nLPT1=@BASE@/lpt1\n") {
    WriteWholeFile(base_.Path("lpt1"), "");
  }
  int Start(int no_dialog) {
    OutputJobRecord job = JobFor("design");
    return StartPrinter(host::GetWindowHandle(1), no_dialog, &job);
  }
  std::string Sent() const { return ReadWholeFile(base_.Path("lpt1")); }
  ChannelBase base_;
};

TEST_F(ChannelProgress, PortGetsAnAbortDialogUnlessTheNoDialogFlagIsSet) {
  ASSERT_EQ(Start(1), 1);
  EXPECT_EQ(transport::AbortDialogWindow(), nullptr);
  EXPECT_EQ(EndPrinter(nullptr), 0);

  ASSERT_EQ(Start(0), 1);
  HWND dialog = transport::AbortDialogWindow();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Channel().progress_step, 100);  // ports report every 100 bytes
  std::string line(150, 'x');
  EXPECT_EQ(sendstr(line.c_str()), 1);  // past the first mark: the dialog's answer
  EXPECT_EQ(ui::DlgItemText(dialog, kAbortBytesId), "150");
  EXPECT_EQ(sendstr("PU;"), 153);  // before the next mark (250): the byte counter
  EXPECT_EQ(ui::DlgItemText(dialog, kAbortBytesId), "150");
  EXPECT_EQ(EndPrinter(nullptr), 0);
  EXPECT_EQ(transport::AbortDialogWindow(), nullptr);
  EXPECT_EQ(Sent(), line + "PU;");
}

class ChannelProgressFreq : public ChannelProgress {
 protected:
  ChannelProgressFreq() : ChannelProgress("UpdateFreq=10\n") {}
};

TEST_F(ChannelProgressFreq, UpdateFreqSetsTheProgressStep) {
  ASSERT_EQ(Start(0), 1);
  EXPECT_EQ(Channel().progress_step, 10);
  EXPECT_EQ(sendstr("0123456789ab"), 1);
  EXPECT_EQ(sendstr("cd"), 14);
  EXPECT_EQ(sendstr("efghijklm"), 1);  // 23 is past the mark of 22
  EXPECT_EQ(EndPrinter(nullptr), 0);
}

// The setup dialog changes [Port Setup] between jobs without a new load of
// the driver: each job's channel takes the values as they are at its start.
TEST_F(ChannelProgressFreq, EachJobTakesThePortSettingsAsTheyAreAtItsStart) {
  ASSERT_EQ(Start(1), 1);
  EXPECT_EQ(Channel().progress_step, 10);
  EXPECT_EQ(EndPrinter(nullptr), 0);
  ASSERT_NE(host::WriteStringDevice("Port Setup", "UpdateFreq", "40"), 0);
  ASSERT_NE(host::WriteStringDevice("Port Setup", "ByteLimit", "7"), 0);
  ASSERT_EQ(Start(1), 1);
  EXPECT_EQ(Channel().progress_step, 40);
  EXPECT_EQ(Channel().byte_limit, 7);
  EXPECT_EQ(EndPrinter(nullptr), 0);
}

TEST_F(ChannelProgress, PausedOutputWaitsUntilReleased) {
  ASSERT_EQ(Start(0), 1);
  Channel().paused = true;
  bool released = false;
  ui::script::Queue(Action::Call([&] {
                      released = true;
                      Channel().paused = false;
                    }).In("ABORTDLG").After(3));
  EXPECT_EQ(sendstr("IN;"), 1);
  EXPECT_TRUE(released);
  EXPECT_EQ(EndPrinter(nullptr), 0);
  EXPECT_EQ(Sent(), "IN;");
}

TEST_F(ChannelProgress, CancelWhilePausedStopsTheJob) {
  ASSERT_EQ(Start(0), 1);
  Channel().paused = true;
  ui::script::Queue(Action::Click(IDCANCEL).In("ABORTDLG").After(2));
  ui::script::QueueAnswer("Yes");  // "Do you want to quit?"
  int result = sendstr("IN;");
  EXPECT_NE(result, 0);
  EXPECT_EQ(result, GetAbortFlag());
  EXPECT_FALSE(Channel().paused);
  EXPECT_EQ(EndPrinter(nullptr), 1);
  EXPECT_EQ(Sent(), "");
}

// A job that ended while paused does not hold up the next one.
TEST_F(ChannelProgress, NextJobStartsUnpaused) {
  ASSERT_EQ(Start(1), 1);
  Channel().paused = true;
  EndPrinter(nullptr);
  ASSERT_EQ(Start(1), 1);
  EXPECT_FALSE(Channel().paused);
  EXPECT_EQ(sendstr("IN;"), 3);
  EXPECT_EQ(EndPrinter(nullptr), 0);
}

}  // namespace
