// Capture from a port against the pseudo-terminal device: what ListenPort
// and EndListen tell the machine, raw and decoded captures into the file,
// the replies the machine receives, Done while the machine never stops,
// a hang-up, and files that must not be written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/ui/scripted_user.h"
#include "support/capture_streams.h"
#include "support/serial_fixture.h"
#include "transport/abort_flag.h"
#include "tesout/output.h"
#include "transport/output_channel.h"

namespace {

const char* kDevice = "[Port Setup]\nPort=0\ncommset=9600,n,8,1\n";

// Done in the capture dialog once the channel has counted `bytes` (received
// and replied): the user looks again at every pump until then, and gives
// up waiting after `looks` (the test then fails on what was captured).
void PressDoneAt(int64_t bytes, int looks = 5000000) {
  ui::script::Queue(ui::script::Action::Call([bytes, looks] {
    if (Channel().byte_counter >= bytes || looks <= 0) {
      ui::script::Queue(ui::script::Action::Click(2).In("LISTENDLG"));
    } else {
      PressDoneAt(bytes, looks - 1);
    }
  }).In("LISTENDLG").After(1));  // one look per pump
}

std::string Record(int32_t x, int32_t y, int32_t pen) {
  std::string s;
  for (int32_t v : {x, y, pen}) {
    for (int b = 0; b < 4; ++b) s += static_cast<char>((static_cast<uint32_t>(v) >> (8 * b)) & 0xFF);
  }
  return s;
}

struct ModeCase {
  int settings_mode;
  const char* told;      // what the machine receives from ListenPort and EndListen
  const char* mode_box;  // the pseudo-terminal refuses parity: the mode text applied shows in a notice
};

TEST(CapturePort, SettingsModeDecidesWhatTheMachineIsTold) {
  const ModeCase cases[] = {{0, "OLQ", nullptr}, {1, "", nullptr}, {2, "", "Error in port setting: COM1:9600,e,8,2"}};
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.settings_mode);
    SerialBase base(kDevice);
    ASSERT_EQ(ListenPort(MainWindow(), 0, c.settings_mode), 1);
    EXPECT_EQ(LogLinesWith("Error in port setting").size(), c.mode_box != nullptr ? 1u : 0u);
    if (c.mode_box != nullptr) {
      EXPECT_EQ(LogLinesWith(c.mode_box).size(), 1u);
    }
    EXPECT_EQ(Channel().channel_mode, kChannelCapture);
    EXPECT_EQ(EndListen(MainWindow()), 0);
    ASSERT_TRUE(base.device().WaitForAllWritten(kDeviceWaitMs));
    EXPECT_EQ(base.device().Received(), c.told);
    EXPECT_EQ(Channel().port_id, kNoPort);
  }
}

TEST(CapturePort, PortsThatCannotBeCapturedFrom) {
  SerialBase base(kDevice);
  EXPECT_EQ(ListenPort(MainWindow(), 4, 1), 0);  // LPT1
  EXPECT_EQ(ui::script::BoxLog(), std::vector<std::string>{});
  EXPECT_EQ(getlistendata((base.dir() + "/never").c_str(), 3), 1);  // the abort flag stays set
  EXPECT_FALSE(FileExists(base.dir() + "/never"));
  EXPECT_EQ(ListenPort(MainWindow(), 2, 1), 0);  // COM3 has no device
  EXPECT_EQ(EndListen(MainWindow()), 1);
}

struct CaptureCase {
  const char* what;
  int type;
  std::string sent;      // by the machine
  std::string file;      // what the capture file holds
  std::string replies;   // what the machine receives back
};

TEST(CapturePort, CapturesIntoTheFile) {
  std::string every_byte;
  for (int v = 0; v < 256; ++v) every_byte += static_cast<char>(v);
  const std::string a_block = ProtocolAFirstBlock(Bytes({'D', 0, 0, 0x27, 0x10, 0, 0, 0x4E, 0x20, 'E', 0, 0x64, 0, 0xC8}));
  const std::string b_block = ProtocolBBlock(Bytes({0x06, 0x11, 0x01, 0x00, 0x02, 0x00}));
  const std::string ack_b = Bytes({0x09, 0, 0, 0, 0});
  const CaptureCase cases[] = {
      {"raw, byte for byte", 3, every_byte + every_byte, every_byte + every_byte, ""},
      {"protocol A", 1, Bytes({0x01, 0x14, 0x15}) + a_block, Record(100, 200, 1) + Record(101, 202, 1),
       Bytes({0x23, 0x15, 0x10, 0x00, 0x48, 0xA4, 0x24})},
      {"protocol B", 2, b_block, Record(256, 512, 1), ack_b + ack_b + ack_b + ack_b},
      {"protocol B after 32 bytes", 6, std::string(32, '\x11') + b_block, Record(256, 512, 1),
       ack_b + ack_b + ack_b + ack_b},
  };
  for (const CaptureCase& c : cases) {
    SCOPED_TRACE(c.what);
    SerialBase base(kDevice);
    ASSERT_EQ(ListenPort(MainWindow(), 0, 1), 1);
    base.device().Send(c.sent);
    PressDoneAt(static_cast<int64_t>(c.sent.size() + c.replies.size()));
    const std::string path = base.dir() + "/capture.bin";
    EXPECT_EQ(getlistendata(path.c_str(), c.type), 0);
    EXPECT_EQ(EndListen(MainWindow()), 0);
    EXPECT_EQ(Hex(ReadWholeFile(path)), Hex(c.file));
    ASSERT_TRUE(base.device().WaitForAllWritten(kDeviceWaitMs));
    EXPECT_EQ(Hex(base.device().Received()), Hex(c.replies));
    EXPECT_EQ(Channel().byte_counter, static_cast<int64_t>(c.sent.size() + c.replies.size()));
  }
}

TEST(CapturePort, AMachineThatNeverStopsEndsAtDone) {
  SerialBase base(kDevice);
  ASSERT_EQ(ListenPort(MainWindow(), 0, 1), 1);
  base.device().StreamRepeatedly(std::string(64, 'x'));
  PressDoneAt(5000);
  const std::string path = base.dir() + "/stream.bin";
  EXPECT_EQ(getlistendata(path.c_str(), 3), 0);
  base.device().StopStreaming();
  EndListen(MainWindow());
  EXPECT_GE(ReadWholeFile(path).size(), 5000u);
}

TEST(CapturePort, AHangUpEndsTheCaptureWithWholeRecords) {
  for (const char* answer : {"Retry", "Cancel"}) {  // whatever the user answers in the line-error box
    SCOPED_TRACE(answer);
    ui::script::ClearLog();
    SerialBase base(kDevice);
    ASSERT_EQ(ListenPort(MainWindow(), 0, 1), 1);
    for (int i = 0; i < 4; ++i) ui::script::QueueAnswer(answer);
    base.device().HangUpAt(5);  // once the greeting has arrived
    std::string points;
    for (int i = 0; i < 40; ++i) points += Bytes({'D', 0, 0, 0x27, 0x10, 0, 0, 0x4E, 0x20});
    base.device().Send(Bytes({0x81, 0x14, 0x95}) + ProtocolAFirstBlock(points));
    const std::string path = base.dir() + "/hangup.bin";
    EXPECT_EQ(getlistendata(path.c_str(), 1), kCaptureLineGone);
    EndListen(MainWindow());
    EXPECT_TRUE(base.device().HungUp());
    EXPECT_EQ(ReadWholeFile(path).size() % 12, 0u);
    EXPECT_EQ(LogLinesWith("Break Detected").size(), 1u);  // one box for the line gone
  }
}

TEST(CapturePort, FilesThatCannotBeCreated) {
  SerialBase base(kDevice);
  const std::string target = base.dir() + "/kept.txt";
  WriteWholeFile(target, "kept");
  ASSERT_EQ(symlink(target.c_str(), (base.dir() + "/link").c_str()), 0);
  ASSERT_EQ(mkfifo((base.dir() + "/fifo").c_str(), 0600), 0);
  const std::string names[] = {base.dir() + "/no/such/folder/capture.bin", base.dir() + "/link", base.dir() + "/fifo",
                               base.dir()};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    ui::script::ClearLog();
    ASSERT_EQ(ListenPort(MainWindow(), 0, 1), 1);
    EXPECT_EQ(getlistendata(name.c_str(), 3), 1);  // the OK of the box
    EndListen(MainWindow());
    EXPECT_EQ(LogLinesWith("File Error | Error Opening File: " + name).size(), 1u);
  }
  EXPECT_EQ(ReadWholeFile(target), "kept");
}

}  // namespace
