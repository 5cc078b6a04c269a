// Reading a device's answers: GetCommChar, GetCommString and Wait on a real
// pseudo-terminal.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ui/timer.h"
#include "support/serial_fixture.h"
#include "transport/com_port.h"
#include "tesout/output.h"
#include "transport/comm_functions.h"

namespace {

class CommConversation : public ::testing::Test {
 protected:
  CommConversation() : base_("[Port Setup]\nPort=0\ncommset=9600,n,8,1\n") {
    port_ = OpenComPort(0, -1, 0, 0, 2048, 512);
  }
  ~CommConversation() override { CloseComPort(port_); }
  SerialBase base_;
  int port_ = -1;
};

TEST_F(CommConversation, StringStopsAtTheTerminatorWithoutStoringIt) {
  ASSERT_EQ(port_, 0);
  base_.device().Send("12,34\r56");
  char buffer[32];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(GetCommString(port_, kDeviceWaitMs, 20, 0x0D, buffer), 5);
  EXPECT_STREQ(buffer, "12,34");
  EXPECT_EQ(GetCommString(port_, 1000, 20, 0x0D, buffer), 2);  // the rest, then a time-out
  EXPECT_STREQ(buffer, "56");
}

TEST_F(CommConversation, StringEndsAtMostBytes) {
  ASSERT_EQ(port_, 0);
  base_.device().Send("abcdef");
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(GetCommString(port_, 500, 0, 0x0D, buffer), 0);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(GetCommString(port_, 500, -3, 0x0D, buffer), 0);
  EXPECT_EQ(GetCommString(port_, kDeviceWaitMs, 3, 0x0D, buffer), 3);
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(GetCommString(port_, kDeviceWaitMs, 3, 'e', buffer), 1);
  EXPECT_STREQ(buffer, "d");
}

TEST_F(CommConversation, CharReadsOneByteOrTimesOut) {
  ASSERT_EQ(port_, 0);
  base_.device().Send(std::string("\xF0", 1));
  EXPECT_EQ(GetCommChar(port_, kDeviceWaitMs), 0xF0);
  EXPECT_EQ(GetCommChar(port_, 30), -1);
  EXPECT_EQ(GetCommChar(2, 10), -1);   // a COM port that is not open just times out
  EXPECT_EQ(GetCommChar(128, 10), 0);  // a parallel port id is not served
  EXPECT_EQ(GetCommChar(8, 10), 0);
  EXPECT_EQ(GetCommChar(-1, 10), 0);
}

TEST(CommWait, WaitsAtLeastTheTimeAsked) {
  uint32_t before = Wait(0);
  uint32_t after = Wait(20);
  EXPECT_GE(after - before, 20u);
  // No wait for a negative time: on a clock that moves only when read, the
  // wait reads it at its start and for its result.
  uint32_t now = 1000;
  ui::SetTickSource([&now] { return now++; });
  EXPECT_EQ(Wait(-5), 1001u);
  ui::SetTickSource(nullptr);
}

}  // namespace
