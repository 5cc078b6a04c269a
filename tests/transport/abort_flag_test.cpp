// The abort flag and its pump: a modeless dialog's Cancel stops a loop that
// polls GetAbort.
#include <gtest/gtest.h>

#include "platform/ui/scripted_user.h"
#include "platform/ui/ui.h"
#include "platform/ui/resources/dialog_template.h"
#include "platform/ui/resources/module_instance.h"
#include "transport/abort_flag.h"

namespace {

using namespace resources;
using ui::script::Action;

constexpr ControlTemplate kStopControls[] = {
    {IDCANCEL, ControlKind::DefPushButton, "Cancel", 63, 50, 50, 14},
    {425, ControlKind::Static, "0", 79, 19, 66, 9},
};
constexpr DialogTemplate kStop{"ABORTTEST", "Cutting...", 0, 0, 176, 71, kStopControls};
// Its constructor runs during static initialization, before any test body, so the template is
// already registered when SetUp creates the dialog by the name "ABORTTEST".
const DialogRegistrar kStopRegistrar(kStop);

int g_progress_messages = 0;

// Returns 1 for the progress message to mark it handled and 0 for everything else, Cancel
// included. Cancel only sets the flag and does not close the dialog, so dialog_ stays valid for
// the rest of the test.
intptr_t StopProc(HWND dialog, uint32_t message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COMMAND && LOWORD(wparam) == IDCANCEL) SetAbort(1);
  if (message == WM_USER + 100) {
    ++g_progress_messages;
    return 1;
  }
  return 0;
}

class AbortFlag : public ::testing::Test {
 protected:
  // The flags and the message counter are global, so they are cleared here or one test's values
  // would leak into the next. The dialog is published last, after the check that it exists,
  // because GetAbort pumps only while a dialog window is published.
  void SetUp() override {
    ui::ResetForTesting();
    SetAbort(0);
    transport::SetNoDialogFlag(false);
    g_progress_messages = 0;
    dialog_ = ui::CreateDialogParam(InstanceOf(&kStop), "ABORTTEST", nullptr, StopProc, 0);
    ASSERT_NE(dialog_, nullptr);
    transport::SetAbortDialogWindow(dialog_);
  }
  void TearDown() override {
    transport::SetAbortDialogWindow(nullptr);
    transport::SetNoDialogFlag(false);
    SetAbort(0);
    ui::ResetForTesting();
  }
  HWND dialog_ = nullptr;
};

TEST_F(AbortFlag, CancelOfTheDialogStopsAPollingLoop) {
  ui::script::Queue(Action::Click(IDCANCEL).In("ABORTTEST").After(5));
  int polls = 0;
  while (GetAbort() == 0) ASSERT_LT(++polls, 100);
  EXPECT_EQ(polls, 5);  // five rounds pass, the sixth brings the click
  EXPECT_EQ(GetAbortFlag(), 1);
  EXPECT_EQ(AbortProc(nullptr, 0), 0);
}

TEST_F(AbortFlag, TheDialogsMessagesAreHandledWhilePolling) {
  ui::PostMessage(dialog_, WM_USER + 100, 0, 12);
  ui::PostMessage(dialog_, WM_USER + 100, 0, 24);
  // One poll drains the queue: both posted messages are handled inside this single call, not one
  // per call.
  EXPECT_EQ(GetAbort(), 0);
  EXPECT_EQ(g_progress_messages, 2);
  EXPECT_EQ(ui::QueuedMessageCount(), 0);
}

TEST_F(AbortFlag, WithTheNoDialogFlagNothingIsPumped) {
  transport::SetNoDialogFlag(true);
  ui::PostMessage(dialog_, WM_USER + 100, 0, 12);
  uint64_t rounds = ui::PumpRounds();
  EXPECT_EQ(GetAbort(), 0);
  // AbortProc answers with the opposite sense to GetAbort: 1 means carry on, 0 means stop, as the
  // Cancel test shows once the flag is set.
  EXPECT_EQ(AbortProc(nullptr, 0), 1);
  EXPECT_EQ(ui::PumpRounds(), rounds);
  EXPECT_EQ(ui::QueuedMessageCount(), 1);
  EXPECT_EQ(g_progress_messages, 0);
}

TEST_F(AbortFlag, WithoutADialogNothingIsPumped) {
  ui::DestroyWindow(dialog_);  // destroyed but never unpublished: counts as none
  EXPECT_EQ(transport::AbortDialogWindow(), nullptr);
  uint64_t rounds = ui::PumpRounds();
  EXPECT_EQ(GetAbort(), 0);
  EXPECT_EQ(ui::PumpRounds(), rounds);
}

TEST_F(AbortFlag, ASetFlagIsReturnedWithoutPumping) {
  // The value 3 shows that the flag is kept and returned as given, not reduced to 0 or 1.
  EXPECT_EQ(SetAbort(3), 3);
  ui::PostMessage(dialog_, WM_USER + 100, 0, 12);
  uint64_t rounds = ui::PumpRounds();
  EXPECT_EQ(GetAbort(), 3);
  EXPECT_EQ(ui::PumpRounds(), rounds);
  EXPECT_EQ(g_progress_messages, 0);
}

// The flag is read afresh at every poll: set from inside the pump it stops
// the loop; SetAbort (0) lets the loop go on, pumping again.
TEST_F(AbortFlag, SetAbortZeroLetsAStoppedLoopGoOn) {
  ui::script::Queue(Action::Call([] { SetAbort(1); }).In("ABORTTEST"));
  EXPECT_EQ(GetAbort(), 1);
  EXPECT_EQ(SetAbort(0), 0);
  ui::PostMessage(dialog_, WM_USER + 100, 0, 5);
  EXPECT_EQ(GetAbort(), 0);
  EXPECT_EQ(g_progress_messages, 1);
}

TEST_F(AbortFlag, PumpingStopsOnceTheFlagIsSet) {
  // Order matters: the Cancel command is posted first, so StopProc sets the flag before the pump
  // reaches the progress message behind it.
  ui::PostMessage(dialog_, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  ui::PostMessage(dialog_, WM_USER + 100, 0, 1);
  EXPECT_EQ(GetAbort(), 1);
  EXPECT_EQ(g_progress_messages, 0);  // left for the next pump
  EXPECT_EQ(ui::QueuedMessageCount(), 1);
}

}  // namespace
