// The abort dialog: one at a time, what it shows, Cancel with and without
// the question, the Pause and Down buttons of the "wizzard" driver and the
// hidden line-function buttons.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_items.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/scripted_user.h"
#include "platform/ui/window.h"
#include "support/serial_fake_line.h"
#include "support/serial_fixture.h"
#include "transport/abort_dialog.h"
#include "transport/abort_flag.h"
#include "transport/com_port.h"
#include "transport/comm_functions.h"
#include "transport/output_channel.h"

namespace {

// A send callback that drops its block. The first test needs only the fact that one is set.
void TES_API IgnoreBlock(const void*, intptr_t) {}

// Clearing first and copying at most size - 1 characters keeps the name terminated; a longer name
// is cut.
void SetDriver(const char* name) {
  std::memset(Channel().driver_name, 0, sizeof Channel().driver_name);
  std::strncpy(Channel().driver_name, name, sizeof Channel().driver_name - 1);
}

// Lets the user act on the open dialog.
void Pump() {
  // Calls AbortProc several times because a queued user action needs the dialog's messages to be
  // handled before its effect can be checked.
  for (int i = 0; i < 5; ++i) AbortProc(nullptr, 0);
}

TEST(AbortDialog, OneDialogAtATimeAndNoneWithoutAnOwnerACallbackOrRecording) {
  SerialBase base("");
  // The flag starts raised, otherwise the check for 0 below would prove nothing.
  SetAbort(1);
  CreateAbortDlg(MainWindow());
  HWND dialog = transport::AbortDialogWindow();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(GetAbortFlag(), 0);  // creating it clears the abort flag
  EXPECT_EQ(ui::DialogTemplateName(dialog), "ABORTDLG");
  CreateAbortDlg(MainWindow());
  EXPECT_EQ(transport::AbortDialogWindow(), dialog);
  EXPECT_EQ(DestroyAbortDlg(MainWindow()), 1);
  EXPECT_FALSE(ui::IsWindow(dialog));
  // The return value tells whether there was a dialog to destroy: 1 the first time, 0 now.
  EXPECT_EQ(DestroyAbortDlg(MainWindow()), 0);

  CreateAbortDlg(nullptr);
  EXPECT_EQ(transport::AbortDialogWindow(), nullptr);
  Channel().recording = true;
  CreateAbortDlg(MainWindow());
  EXPECT_EQ(transport::AbortDialogWindow(), nullptr);
  // Recording is switched off again so that the installed callback alone accounts for the refusal
  // that follows.
  Channel().recording = false;
  TsSetPort(IgnoreBlock, 0);
  CreateAbortDlg(MainWindow());
  EXPECT_EQ(transport::AbortDialogWindow(), nullptr);
}

TEST(AbortDialog, ShowsTheDestinationAndTheBytesSent) {
  SerialBase base("");
  // The shown name depends on all three settings: index 4 with spooling gives "LPT1 Spooler",
  // while index 1 in capture mode gives plain "COM2" although its spool mode is 1 too.
  struct Case {
    int port_index, spool_mode, channel_mode;
    const char* template_name;
    const char* device;
  } cases[] = {
      {0, 0, kChannelOutput, "ABORTDLG", "COM1"},
      {4, 1, kChannelOutput, "ABORTDLG", "LPT1 Spooler"},
      {1, 1, kChannelCapture, "LISTENDLG", "COM2"},
      {7, 0, kChannelOutput, "ABORTDLG", "Windows Device"},
  };
  for (const Case& c : cases) {
    Channel().port_index = c.port_index;
    Channel().spool_mode = c.spool_mode;
    Channel().channel_mode = c.channel_mode;
    Channel().dialog_template = c.template_name;
    CreateAbortDlg(MainWindow());
    HWND dialog = transport::AbortDialogWindow();
    ASSERT_NE(dialog, nullptr) << c.device;
    EXPECT_EQ(ui::DialogTemplateName(dialog), c.template_name);
    EXPECT_EQ(ui::DlgItemText(dialog, 203), c.device);
    EXPECT_EQ(ui::DlgItemText(dialog, 425), "0");
    // The byte count travels in the last argument; the 7 before it does not appear in the text.
    EXPECT_EQ(ui::SendMessage(dialog, kProgressMessage, 7, 123456), 1);
    EXPECT_EQ(ui::DlgItemText(dialog, 425), "123456");
    EXPECT_EQ(ui::GetFocus(), ui::GetDlgItem(dialog, IDCANCEL));
    // Needed on each pass: with a dialog still open, CreateAbortDlg would keep it and the next
    // template would never be shown.
    DestroyAbortDlg(MainWindow());
  }
}

TEST(AbortDialog, WaitingForNamesEveryHold) {
  SerialBase base("");
  CreateAbortDlg(MainWindow());
  HWND dialog = transport::AbortDialogWindow();
  // ShowWaitingFor also refreshes the byte count in item 425, which it takes from the channel and
  // not from the status passed in.
  Channel().byte_counter = 42;
  // The names come in a fixed order, whatever the order of the flags: XOFF combined with DSR reads
  // "DSR XON ", since XON is what ends that hold. Flags outside the four named holds add nothing,
  // and with no name to show even the "Waiting For:" heading is left out.
  struct Case {
    uint32_t holds;
    const char* text;
  } cases[] = {
      {0, ""},
      {comm::kHoldCts, "Waiting For:CTS "},
      {comm::kHoldXoff | comm::kHoldDsr, "Waiting For:DSR XON "},
      {0x0F, "Waiting For:CTS DSR RLSD XON "},
      {comm::kHoldXoffSent | comm::kHoldImmediate, ""},
  };
  for (const Case& c : cases) {
    comm::LineStatus status;
    status.holds = c.holds;
    transport::ShowWaitingFor(dialog, status);
    EXPECT_EQ(ui::DlgItemText(dialog, 426), c.text);
    EXPECT_EQ(ui::DlgItemText(dialog, 425), "42");
  }
  // A null dialog has to be accepted without a crash.
  transport::ShowWaitingFor(nullptr, comm::LineStatus{});
}

TEST(AbortDialog, CancelAsksUnlessTheDeviceSaysNotToAndCaptureStopsAtOnce) {
  // A null answer queues none, so a box that does appear takes its default button, No. A null box
  // means that no question may be asked at all. The last row differs from the first in its channel
  // mode: capture aborts without asking, even though the ini is empty.
  struct Case {
    const char* device_ini;
    int channel_mode;
    const char* answer;
    int abort;
    bool paused_after;
    const char* box;
  } cases[] = {
      {"", kChannelOutput, "No", 0, true, "box: Pausing | Do you want to quit? | Yes No -> No"},
      {"", kChannelOutput, "Yes", 1, false, "box: Pausing | Do you want to quit? | Yes No -> Yes"},
      {"[Setup]\nAbortNoDialog=1\n", kChannelOutput, nullptr, 1, false, nullptr},
      {"[Setup]\nAbortNoDialog=0\n", kChannelOutput, nullptr, 0, true,
       "box: Pausing | Do you want to quit? | Yes No -> No"},  // the default button
      {"", kChannelCapture, nullptr, 1, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.device_ini) + (c.answer ? c.answer : "-"));
    SerialBase base(c.device_ini);
    Channel().channel_mode = c.channel_mode;
    CreateAbortDlg(MainWindow());
    // Set after the dialog is created and before the click, so each row can tell whether Cancel
    // cleared the pause: an abort in output mode does, while "No" and an abort in capture mode
    // leave it set.
    Channel().paused = true;
    if (c.answer != nullptr) ui::script::QueueAnswer(c.answer);
    ui::script::Queue(ui::script::Action::Click(IDCANCEL).In("ABORTDLG"));
    Pump();
    EXPECT_EQ(GetAbortFlag(), c.abort);
    EXPECT_EQ(Channel().paused, c.paused_after);
    std::vector<std::string> boxes = ui::script::BoxLog();
    if (c.box == nullptr) {
      EXPECT_TRUE(boxes.empty());
    } else {
      // Stops the test before boxes[0] is read from an empty log.
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], c.box);
    }
    // Leaves no raised abort flag behind for whatever runs next.
    SetAbort(0);
  }
}

TEST(AbortDialog, CancelAnsweredNoLeavesTheJobRunning) {
  SerialBase base("[Port Setup]\nPort=0\ncommset=9600,n,8,1\nTXThreshold=4\n");
  auto line = std::make_shared<FakeLineState>();
  FakeLineOpener opener(line);
  OutputJobRecord job = JobFor("sign.tsd");
  ASSERT_EQ(StartPrinter(MainWindow(), 0, &job), 1);
  // The click and its answer are queued before any output, so the question comes up while the loop
  // below is sending.
  ui::script::Queue(ui::script::Action::Click(IDCANCEL).In("ABORTDLG").After(2));
  ui::script::QueueAnswer("No");
  std::string sent;
  // Sends "PD0,0;" to "PD19,0;", 130 bytes in all. Their numbers differ, so a lost, repeated or
  // swapped command shows in the final comparison.
  for (int i = 0; i < 20; ++i) {
    std::string command = "PD" + std::to_string(i) + ",0;";
    sendstr(command.c_str());
    sent += command;
  }
  EXPECT_EQ(ui::script::BoxLog().size(), 1u);
  // The line is compared only after EndPrinter, as bytes may still be queued until the job has
  // ended.
  EXPECT_EQ(EndPrinter(MainWindow()), 0);
  EXPECT_EQ(line->on_line, sent);
}

TEST(AbortDialog, PauseAndDownShowOnlyForTheWizzardDriverOnAComPort) {
  SerialBase base("");
  // The driver name must match whole and in case: "Wizzard" and "wizzards" both fail. The port
  // must count as a COM port as well, which ids 0 and 3 do and 128 and -1 do not.
  struct Case {
    const char* driver;
    int port_id;
    bool visible;
  } cases[] = {
      {"wizzard", 0, true}, {"wizzard", 3, true},  {"wizzard", 128, false}, {"wizzard", -1, false},
      {"test", 0, false},   {"Wizzard", 0, false}, {"wizzards", 1, false},
  };
  for (const Case& c : cases) {
    SetDriver(c.driver);
    Channel().port_id = c.port_id;
    CreateAbortDlg(MainWindow());
    HWND dialog = transport::AbortDialogWindow();
    EXPECT_EQ(ui::IsWindowVisible(ui::GetDlgItem(dialog, 2001)), c.visible) << c.driver << " " << c.port_id;
    EXPECT_EQ(ui::IsWindowVisible(ui::GetDlgItem(dialog, 2003)), c.visible) << c.driver << " " << c.port_id;
    // Button 1001 stays hidden in every row, even where the other two are shown.
    EXPECT_FALSE(ui::IsWindowVisible(ui::GetDlgItem(dialog, 1001)));
    DestroyAbortDlg(MainWindow());
  }
  // The ids above were only written into the channel and no port was opened for them, so -1 is put
  // back before the base is torn down.
  Channel().port_id = -1;
}

TEST(AbortDialog, PausePressedTwiceSendsItTwiceAndLeavesOutputGoing) {
  SerialBase base("[Port Setup]\nPort=0\ncommset=9600,n,8,1,x\n");
  OutputJobRecord job = JobFor("sign.tsd");
  std::strcpy(job.driver_name, "wizzard");
  ASSERT_EQ(StartPrinter(MainWindow(), 0, &job), 1);
  const int port = GetPortID();
  comm::LineStatus status;

  ui::script::Queue(ui::script::Action::Click(2001).In("ABORTDLG"));
  Pump();
  EXPECT_TRUE(Channel().paused);
  transport::GetCommError(port, &status);
  EXPECT_NE(status.holds & comm::kHoldXoff, 0u);  // the queue is held
  ASSERT_TRUE(base.device().WaitForBytes(2, kDeviceWaitMs));
  EXPECT_EQ(base.device().Received(), "\\P");

  ui::script::Queue(ui::script::Action::Click(2001).In("ABORTDLG"));
  Pump();
  EXPECT_FALSE(Channel().paused);
  transport::GetCommError(port, &status);
  EXPECT_EQ(status.holds & comm::kHoldXoff, 0u);
  ui::script::Queue(ui::script::Action::Click(2003).In("ABORTDLG"));
  Pump();
  sendstr("PU;");
  EXPECT_EQ(EndPrinter(MainWindow()), 0);
  ASSERT_TRUE(base.device().WaitForBytes(9, kDeviceWaitMs));
  EXPECT_EQ(base.device().Received(), "\\P\\P\\ZPU;");
}

TEST(AbortDialog, HiddenButtonsCarryTheLineFunctionsOnTheirMnemonics) {
  SerialBase base("[Port Setup]\nPort=0\ncommset=9600,n,8,1\n");
  auto line = std::make_shared<FakeLineState>();
  FakeLineOpener opener(line);
  OutputJobRecord job = JobFor("sign.tsd");
  ASSERT_EQ(StartPrinter(MainWindow(), 0, &job), 1);
  // Each row gives the whole line state after its key, and the state carries over, so the order of
  // the rows matters. Key 1 holds output and 2 releases it, 4 drops RTS and 3 raises it, 6 drops
  // DTR and 5 raises it. Key 7 changes none of the three.
  struct Case {
    char key;
    bool held, rts, dtr;
  } cases[] = {
      {'1', true, true, true}, {'2', false, true, true}, {'4', false, false, true},
      {'3', false, true, true}, {'6', false, true, false}, {'5', false, true, true},
      {'7', false, true, true},
  };
  for (const Case& c : cases) {
    ui::script::Queue(ui::script::Action::Key(c.key).In("ABORTDLG"));
    // The keys are pressed one at a time and pumped, so that each effect is checked before the
    // next key can undo it.
    Pump();
    EXPECT_EQ(line->output_held, c.held) << c.key;
    EXPECT_EQ(line->rts, c.rts) << c.key;
    EXPECT_EQ(line->dtr, c.dtr) << c.key;
  }
  EXPECT_EQ(EndPrinter(MainWindow()), 0);
}

}  // namespace
