// A serial job whose line goes away or stops taking bytes: a hang-up ends
// the job after one box whatever the answer; a line that takes nothing for
// the stall time-out is put to the user in the box of its hold, Cancel by
// default, so that a job nobody watches ends instead of waiting for ever.
// The time-out runs on the window system's clock, replaced here by one that
// moves on by itself, so no test waits a minute.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/scripted_user.h"
#include "platform/ui/timer.h"
#include "support/serial_fake_line.h"
#include "support/serial_fixture.h"
#include "transport/abort_flag.h"
#include "transport/comm_functions.h"
#include "transport/output_channel.h"

namespace {

constexpr const char* kXonJob = "[Port Setup]\nPort=0\ncommset=9600,n,8,1,x\nTXThreshold=100\nTXLumps=1\n";
constexpr const char* kCtsJob = "[Port Setup]\nPort=0\ncommset=9600,n,8,1,c\nTXThreshold=100\nTXLumps=10\n";

constexpr const char* kTxFullBox =
    "box: COM Port Error | TX Queue is full - click Retry to continue. | Retry Cancel -> ";
constexpr const char* kCtsBox = "box: COM Port Error | CTS Timeout - Is plotter online? | Retry Cancel -> ";
constexpr const char* kBreakBox =
    "box: COM Port Error | Break Detected - Check connection and power. | Retry Cancel -> ";

// A clock that moves on by `step_ms` each time it is read.
class RunningClock {
 public:
  explicit RunningClock(uint32_t step_ms) {
    ui::SetTickSource([this, step_ms] { return now_ += step_ms; });
  }
  ~RunningClock() { ui::SetTickSource({}); }

 private:
  uint32_t now_ = 0;
};

std::string Pattern(std::size_t size) {
  std::string data(size, '\0');
  for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<char>('A' + (i * 7) % 26);
  return data;
}

// Sends data in blocks as a job does, until a send is refused.
void SendUntilAborted(const std::string& data, std::size_t block) {
  for (std::size_t at = 0; at < data.size() && GetAbortFlag() == 0; at += block) {
    bsendstr(data.data() + at, static_cast<int32_t>(std::min(block, data.size() - at)));
  }
}

void QueueAnswers(const std::vector<const char*>& answers) {
  for (const char* a : answers) ui::script::QueueAnswer(a);
}

TEST(SerialStall, HangUpEndsTheJobAfterOneBoxWhateverTheAnswer) {
  struct Case {
    std::vector<const char*> answers;
    const char* shown;
  } cases[] = {{{"Cancel"}, "Cancel"}, {{"Retry"}, "Retry"}, {{}, "Retry"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    SerialBase base(kXonJob);
    base.device().HangUpAt(20 * 1024);
    OutputJobRecord job = JobFor("sign.tsd");
    ASSERT_EQ(StartPrinter(MainWindow(), 0, &job), 1);
    QueueAnswers(c.answers);
    SendUntilAborted(Pattern(256 * 1024), 512);
    EXPECT_TRUE(base.device().HungUp());
    EXPECT_EQ(GetAbortFlag(), 1);
    EXPECT_EQ(sendstr("PU;"), 1);
    EXPECT_EQ(EndPrinter(MainWindow()), 1);
    EXPECT_EQ(GetPortID(), -1);
    EXPECT_EQ(ui::script::BoxLog(), std::vector<std::string>{std::string(kBreakBox) + c.shown});
  }
}

// The device holds the line for good (XOFF and no XON, or it stops reading
// so that the terminal fills up): after the time-out the stall box; each
// Retry waits one more time-out, Cancel or nobody to answer ends the job.
TEST(SerialStall, LineHeldPastTheTimeOutIsReportedAndCancelledByDefault) {
  enum class Hold { kXoff, kNotReading };
  struct Case {
    Hold hold;
    std::vector<const char*> answers;
    std::vector<std::string> boxes;
  } cases[] = {
      {Hold::kXoff, {}, {std::string(kTxFullBox) + "Cancel"}},
      {Hold::kXoff, {"Retry"}, {std::string(kTxFullBox) + "Retry", std::string(kTxFullBox) + "Cancel"}},
      {Hold::kNotReading, {}, {std::string(kTxFullBox) + "Cancel"}},
      {Hold::kNotReading, {"Cancel"}, {std::string(kTxFullBox) + "Cancel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.hold)) + " with " + std::to_string(c.answers.size()) + " answers");
    SerialBase base(kXonJob);
    if (c.hold == Hold::kXoff) base.device().XoffAt(4096, 1 << 30);
    if (c.hold == Hold::kNotReading) base.device().SetReading(false);
    OutputJobRecord job = JobFor("sign.tsd");
    ASSERT_EQ(StartPrinter(MainWindow(), 0, &job), 1);
    QueueAnswers(c.answers);
    const std::string data = Pattern(1024 * 1024);
    {
      // A held line is looked at every few milliseconds: with a second a
      // look, the time-out comes after some sixty looks.
      RunningClock clock(1000);
      SendUntilAborted(data, 512);
    }
    EXPECT_EQ(GetAbortFlag(), 1);
    EXPECT_LT(Channel().byte_counter, static_cast<int64_t>(data.size()));
    EXPECT_EQ(EndPrinter(MainWindow()), 1);
    EXPECT_EQ(GetPortID(), -1);
    EXPECT_EQ(ui::script::BoxLog(), c.boxes);
  }
}

// CTS low for good, before the first byte or in the middle of the job, and
// a queue that stops draining while the port closes: the CTS box.
TEST(SerialStall, CtsLowPastTheTimeOutIsReportedWhileSendingAndWhileClosing) {
  enum class When { kBeforeFirstByte, kMidJob, kClosing };
  for (When when : {When::kBeforeFirstByte, When::kMidJob, When::kClosing}) {
    SCOPED_TRACE(static_cast<int>(when));
    SerialBase base(kCtsJob);
    auto line = std::make_shared<FakeLineState>();
    line->cts = when != When::kBeforeFirstByte;
    FakeLineOpener opener(line);
    OutputJobRecord job = JobFor("sign.tsd");
    ASSERT_EQ(StartPrinter(MainWindow(), 0, &job), 1);
    RunningClock clock(50);
    sendstr("IN;");
    if (when == When::kMidJob) line->cts = false;
    if (when != When::kClosing) SendUntilAborted(Pattern(2000), 100);
    if (when == When::kClosing) {
      sendstr("PU0,0;PD100,100;");
      line->cts = false;
    }
    EXPECT_EQ(EndPrinter(MainWindow()), 1);
    EXPECT_EQ(GetPortID(), -1);
    EXPECT_EQ(ui::script::BoxLog(), std::vector<std::string>{std::string(kCtsBox) + "Cancel"});
  }
}

// The user's Pause holds the line as long as the user likes: no stall box,
// and the job goes on when it is released.
TEST(SerialStall, PauseHeldLongerThanTheTimeOutIsNoStall) {
  SerialBase base(kCtsJob);
  auto line = std::make_shared<FakeLineState>();
  FakeLineOpener opener(line);
  OutputJobRecord job = JobFor("sign.tsd");
  ASSERT_EQ(StartPrinter(MainWindow(), 0, &job), 1);
  RunningClock clock(50);
  // Pressed in the middle of the string, released some 100 s of the clock later.
  line->bytes_per_look = 0;  // the queue fills, so that the loop waits and the user can act
  ui::script::Queue(ui::script::Action::Call([&] {
                      line->bytes_per_look = 1;
                      Channel().paused = true;
                      transport::EscapeComm(GetPortID(), transport::kEscapeSetXoff);
                    }).After(3));
  ui::script::Queue(ui::script::Action::Call([] {
                      Channel().paused = false;
                      transport::EscapeComm(GetPortID(), transport::kEscapeSetXon);
                    }).After(2000));
  const std::string data = Pattern(2000);
  bsendstr(data.data(), static_cast<int32_t>(data.size()));
  EXPECT_EQ(GetAbortFlag(), 0);
  EXPECT_EQ(EndPrinter(MainWindow()), 0);
  EXPECT_EQ(line->on_line, data);
  EXPECT_TRUE(ui::script::BoxLog().empty());
}

}  // namespace
