// ControlChar on the output channel's port: the pause messages, the
// handshakes a device answers, line functions and the caret.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/ui/scripted_user.h"
#include "support/serial_fake_line.h"
#include "support/serial_fixture.h"
#include "transport/abort_flag.h"
#include "transport/com_port.h"
#include "tesout/output.h"
#include "transport/output_channel.h"

namespace {

// Opens COM1 on the simulated device and makes it the channel's port, which is where ControlChar
// looks for it. The destructor body closes the port before base_, and the device with it, is
// destroyed.
class ControlCharOnPort : public ::testing::Test {
 protected:
  ControlCharOnPort() : base_("[Port Setup]\nPort=0\ncommset=9600,n,8,1\n") {
    Channel().port_id = OpenComPort(0, -1, 0, 0, 2048, 512);
  }
  ~ControlCharOnPort() override {
    CloseComPort(Channel().port_id);
    Channel().port_id = -1;
  }
  SerialSimulator& device() { return base_.device(); }
  SerialBase base_;
};

// When several bits are set, one text wins: 0x02 beats 0x01 (0x03 gives the tool change), 0x04
// beats both (0x07 gives the new depth) and 0x10 beats 0x08 (0x18 gives the pen change). A value
// without a known bit, 0x40, shows no box.
TEST(ControlChar, PauseShowsTheFirstPauseBitsText) {
  SerialBase base("");
  struct Case {
    int value;
    const char* text;
  } cases[] = {
      {0x03, "Tool change."}, {0x07, "New depth."},          {0x01, "Starting next copy."},
      {0x18, "Pen change."},  {0x08, "Starting next tile."}, {0x20, "Starting next buffer load."},
      {0x40, nullptr},
  };
  for (const Case& c : cases) {
    // One base serves all the cases, so the log is emptied to keep the count of boxes per case.
    ui::script::ClearLog();
    EXPECT_EQ(ControlChar('P', c.value), 0);  // no port needed
    std::vector<std::string> boxes = ui::script::BoxLog();
    if (c.text == nullptr) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u) << c.value;
      EXPECT_EQ(boxes[0], std::string("box: Pausing | ") + c.text + " | OK -> OK");
    }
  }
}

TEST(ControlChar, DoesNothingWhenAbortedOrWithoutAPort) {
  SerialBase base("");
  Channel().port_id = -1;
  for (int code : {'C', 'F', 'G', 'H', 'W', '^', 'x'}) EXPECT_EQ(ControlChar(code, 65), 0);
  SetAbort(1);
  // 'P' works without a port, so only the abort flag can be what suppresses the box here.
  EXPECT_EQ(ControlChar('P', 0x01), 0);
  EXPECT_TRUE(ui::script::BoxLog().empty());
  SetAbort(0);
}

TEST_F(ControlCharOnPort, WaitReturnsZeroWhenTheAwaitedByteArrives) {
  // ControlChar blocks this thread, so the byte has to come from another one; the delay lets the
  // wait begin first.
  std::thread answer([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    device().Send("A");
  });
  // 0x141 & 0xFF is 0x41, the 'A' that the device sends.
  EXPECT_EQ(ControlChar('W', 0x141), 0);  // the low byte counts
  answer.join();
  EXPECT_TRUE(ui::script::BoxLog().empty());
}

TEST_F(ControlCharOnPort, WaitAsksAboutAnUnexpectedByte) {
  device().Send("B");
  // Queued beforehand because the box opens inside the call; the result 4 is the Retry answer.
  ui::script::QueueAnswer("Retry");
  EXPECT_EQ(ControlChar('W', 'A'), 4);
  std::vector<std::string> boxes = ui::script::BoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "box: Error | Unexpected data received: 66 | Abort Retry Ignore -> Retry");
}

TEST_F(ControlCharOnPort, StatusHandshakeReadsTheDevicesAnswerToItsPrompt) {
  struct Case {
    const char* reply;
    int result;
    const char* sent;
  } cases[] = {
      {"\x23", 0, "\x06"}, {"\x84", 0, "\x06"}, {"\x01", 4, "\x06"}, {"\x10", -1, "\x06\x0F"}, {"\x40", -1, "\x06"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(c.reply[0])));
    std::size_t before = device().ReceivedCount();
    device().Answer("\x06", c.reply);
    EXPECT_EQ(ControlChar('H', 0), c.result);
    ASSERT_TRUE(device().WaitForBytes(before + std::strlen(c.sent), kDeviceWaitMs));
    EXPECT_EQ(device().Received().substr(before), c.sent);
    device().ClearAnswers();
  }
}

TEST_F(ControlCharOnPort, ReadyHandshakeAcceptsOnlyItsAnswer) {
  // The explicit length keeps the four NULs, which would otherwise end the string after 0x09.
  device().Send(std::string("\x09\0\0\0\0", 5));
  EXPECT_EQ(ControlChar('G', 0), 0);
  device().Send("xyz");
  EXPECT_EQ(ControlChar('G', 0), 4);
}

TEST_F(ControlCharOnPort, CaretIsSent) {
  EXPECT_EQ(ControlChar('^', 0), 0);
  ASSERT_TRUE(device().WaitForBytes(1, kDeviceWaitMs));
  EXPECT_EQ(device().Received(), "^");
}

TEST(ControlChar, LineFunctionsAndFlushReachThePort) {
  SerialBase base("[Port Setup]\nPort=0\ncommset=9600,n,8,1\n");
  auto line = std::make_shared<FakeLineState>();
  // Has to be in place before OpenComPort, so that the port opens on the fake line, whose signals
  // the test can read.
  FakeLineOpener opener(line);
  Channel().port_id = OpenComPort(0, -1, 0, 0, 2048, 512);
  ASSERT_EQ(Channel().port_id, 0);
  line->input = "junk";
  EXPECT_EQ(ControlChar('F', 1), 0);
  EXPECT_EQ(line->input, "");
  // RTS is dropped first and raised after, so the second call has to change what the first one
  // left.
  EXPECT_EQ(ControlChar('C', 4), 0);
  EXPECT_FALSE(line->rts);
  EXPECT_EQ(ControlChar('C', 3), 0);
  EXPECT_TRUE(line->rts);
  EXPECT_EQ(ControlChar('C', 1), 0);
  EXPECT_TRUE(line->output_held);
  EXPECT_EQ(ControlChar('C', 2), 0);
  EXPECT_FALSE(line->output_held);
  CloseComPort(0);
  Channel().port_id = -1;
}

}  // namespace
