// What a COM port's line holds after its mode text, handshake letter and
// "handshaking" override are applied: read back from the real terminal
// (termios, seen from the simulator's side) and from the port.
#include <gtest/gtest.h>

#include "platform/ui/scripted_user.h"
#include "support/serial_fixture.h"
#include "transport/abort_flag.h"
#include "transport/com_port.h"
#include "transport/comm_functions.h"
#include "transport/comm_port_table.h"
#include "transport/serial_config.h"

namespace {

using comm::LineState;

// The part of the line that differs from case to case; what stays the same, such as 9600 baud and
// eight data bits, is checked as literals in ExpectLine. The tables below fill it by position, so
// moving or inserting a field shifts each value after it, and two swapped bools still compile.
struct Expected {
  bool cts, dsr;
  uint8_t dtr, rts;
  bool xon_out, xon_in;
  uint8_t xon_char, xoff_char;
  uint16_t xon_limit, xoff_limit;
  uint32_t write_ms, read_ms, event_mask;
};

// Compares an open port with e twice: through the port's own getters, then through termios read
// from the device in base, which must belong to the same port. The ASSERT leaves this helper only,
// so the calling test goes on to close the port.
void ExpectLine(SerialBase& base, int port_id, const Expected& e) {
  LineState s;
  ASSERT_EQ(transport::GetCommLineState(port_id, &s), 0);
  EXPECT_EQ(s.baud_rate, 9600u);
  EXPECT_EQ(s.byte_size, 8);
  EXPECT_EQ(s.parity, comm::kParityNone);
  EXPECT_EQ(s.stop_bits, comm::kStopOne);
  EXPECT_TRUE(s.binary);
  EXPECT_EQ(s.cts_output_flow, e.cts);
  EXPECT_EQ(s.dsr_output_flow, e.dsr);
  EXPECT_EQ(s.dtr_control, e.dtr);
  EXPECT_EQ(s.rts_control, e.rts);
  EXPECT_EQ(s.xon_xoff_output, e.xon_out);
  EXPECT_EQ(s.xon_xoff_input, e.xon_in);
  EXPECT_EQ(s.xon_char, e.xon_char);
  EXPECT_EQ(s.xoff_char, e.xoff_char);
  EXPECT_EQ(s.xon_limit, e.xon_limit);
  EXPECT_EQ(s.xoff_limit, e.xoff_limit);
  comm::Timeouts t = transport::GetCommTimeouts(port_id);
  EXPECT_EQ(t.write_multiplier, 0u);
  EXPECT_EQ(t.write_constant, e.write_ms);
  EXPECT_EQ(t.read_interval, 0u);
  EXPECT_EQ(t.read_multiplier, 1u);
  EXPECT_EQ(t.read_constant, e.read_ms);
  // The mask is held by the port object and has no counterpart in LineState or the time-outs, so
  // it is looked up by port id, which must still be open here.
  EXPECT_EQ(transport::FindCommPort(port_id)->event_mask(), e.event_mask);

  // The terminal itself, independent of what the port remembers.
  termios line = base.device().LineSettings();
  // termios speeds are codes that need not equal the rate, hence B9600 and not 9600.
  EXPECT_EQ(cfgetospeed(&line), B9600);
  EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB), 0u);
  // One flag stands for RTS/CTS flow and follows cts alone: the plain "9600,n,8,1" case expects
  // rts_control at handshake with cts false, and the flag must then be clear.
  EXPECT_EQ(line.c_cflag & CRTSCTS, e.cts ? CRTSCTS : 0u);
  // IXON lets a received XOFF stop our output, IXOFF lets the terminal send XOFF when its input
  // fills. The two are compared separately because a "handshaking" value can switch on one without
  // the other.
  EXPECT_EQ(line.c_iflag & IXON, e.xon_out ? IXON : 0u);
  EXPECT_EQ(line.c_iflag & IXOFF, e.xon_in ? IXOFF : 0u);
  EXPECT_EQ(line.c_cc[VSTART], e.xon_char);
  EXPECT_EQ(line.c_cc[VSTOP], e.xoff_char);
  // With output processing on, the terminal could rewrite bytes such as newlines in the job; with
  // line editing, echo or signal characters on, it would act on bytes coming back from the device.
  EXPECT_EQ(line.c_oflag & OPOST, 0u);
  EXPECT_EQ(line.c_lflag & (ICANON | ECHO | ISIG), 0u);
}

// Only x, in either case, turns on XON/XOFF, with DTR and RTS simply enabled. The letters p, c and
// d choose CTS and DSR flow, both for p, and bring a write time-out of 50 ms; the unknown letter q
// must give the same line as no letter at all.
TEST(SerialLineState, EachHandshakeLetterSetsExactlyItsFlowControl) {
  constexpr uint8_t kHs = comm::kLineHandshake;
  constexpr uint8_t kOn = comm::kLineEnable;
  struct Case {
    const char* mode;
    Expected e;
  } cases[] = {
      {"9600,n,8,1", {false, false, kHs, kHs, false, false, 17, 19, 100, 900, 0, 50, 0x00}},
      {"9600,n,8,1,x", {false, false, kOn, kOn, true, true, 17, 19, 100, 900, 0, 50, 0x01}},
      {"9600,n,8,1,X", {false, false, kOn, kOn, true, true, 17, 19, 100, 900, 0, 50, 0x01}},
      {"9600,n,8,1,p", {true, true, kHs, kHs, false, false, 17, 19, 100, 900, 50, 50, 0x18}},
      {"9600,n,8,1,c", {true, false, kHs, kHs, false, false, 17, 19, 100, 900, 50, 50, 0x08}},
      {"9600,n,8,1,d", {false, true, kHs, kHs, false, false, 17, 19, 100, 900, 50, 50, 0x10}},
      {"9600,n,8,1,q", {false, false, kHs, kHs, false, false, 17, 19, 100, 900, 0, 50, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    SerialBase base(std::string("[Port Setup]\nPort=0\ncommset=") + c.mode + "\n");
    int port_id = OpenComPort(0, transport::kSettingsConfigured, 0, 0, 2048, 512);
    ASSERT_EQ(port_id, 0);
    ExpectLine(base, port_id, c.e);
    // Settings mode 0 does not read commset, and with no profile entry the default text comes
    // back, so the result lacks the letter even in the cases that opened the port with one.
    EXPECT_EQ(transport::ConfigureCommPort(port_id, 0), "COM1:9600,n,8,1");
    EXPECT_TRUE(ui::script::BoxLog().empty());
    EXPECT_EQ(CloseComPort(port_id), 0);
  }
}

// Each case opens with the letter x, so the first one, which ends in 0,0 and expects XON/XOFF off,
// shows that the value overrides the letter. The event mask does not follow it: it stays 1 even
// where CTS or DSR flow is switched on. The third case checks narrowing: 65536 ms becomes 0 and
// 70000 becomes 4464 (low 16 bits), character 258 becomes 2 (low byte), and flow values 2 and 3
// count by bit 0, so CTS is off and DSR on.
TEST(SerialLineState, EachHandshakingValueReachesTheLine) {
  constexpr uint8_t kHs = comm::kLineHandshake;
  constexpr uint8_t kOn = comm::kLineEnable;
  constexpr uint8_t kOff = comm::kLineDisable;
  struct Case {
    const char* handshaking;
    Expected e;
  } cases[] = {
      // v1 unused, v2 write ms, v3 read ms, v4/v5 DTR/RTS off, v6/v7 DTR/RTS handshake,
      // v8 CTS flow, v9 DSR flow, v10/v11 XON/XOFF characters, v12/v13 limits,
      // v14 XON/XOFF input, v15 XON/XOFF output.
      {"0,250,500,0,0,0,0,1,0,17,19,10,20,0,0", {true, false, kOn, kOn, false, false, 17, 19, 10, 20, 250, 500, 1}},
      {"9,0,50,1,1,0,0,0,1,17,19,100,900,1,1", {false, true, kOff, kOff, true, true, 17, 19, 100, 900, 0, 50, 1}},
      {"0,65536,70000,0,0,1,1,2,3,258,260,65636,900,0,1",
       {false, true, kHs, kHs, true, false, 2, 4, 100, 900, 0, 70000 - 65536, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handshaking);
    SerialBase base(std::string("[Port Setup]\nPort=0\ncommset=9600,n,8,1,x\nhandshaking=") + c.handshaking + "\n");
    int port_id = OpenComPort(0, transport::kSettingsConfigured, 0, 0, 2048, 512);
    ASSERT_EQ(port_id, 0);
    ExpectLine(base, port_id, c.e);
    EXPECT_TRUE(ui::script::BoxLog().empty());
    CloseComPort(port_id);
  }
}

// One number short, the value is refused as a whole: the 250 and 500 ms and the limits 10 and 20
// are not taken over in part. The user gets one box and the port still opens.
TEST(SerialLineState, FourteenHandshakingNumbersApplyTheModeTextAlone) {
  SerialBase base("[Port Setup]\nPort=0\ncommset=9600,n,8,1,x\nhandshaking=0,250,500,0,0,0,0,1,0,17,19,10,20,0\n");
  int port_id = OpenComPort(0, transport::kSettingsConfigured, 0, 0, 2048, 512);
  ASSERT_EQ(port_id, 0);
  std::vector<std::string> boxes = ui::script::BoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Invalid portsetting in .ini"), std::string::npos);

  // The state to match is built from the text without its x, so after the refusal the line holds
  // no XON/XOFF flow from the letter either.
  LineState alone;
  ASSERT_EQ(transport::BuildCommState("COM1:9600,n,8,1", &alone), 0);
  LineState held;
  ASSERT_EQ(transport::GetCommLineState(port_id, &held), 0);
  EXPECT_EQ(held, alone);
  CloseComPort(port_id);
}

// With kSettingsTextOnly a commset beats the profile entry of the port, which beats 9600,n,8,1.
// Mode 0 skips commset, and kSettingsFixed gives 9600,e,8,2 whatever commset says. The port number
// only picks the prefix: 0 to 3 give COM1 to COM4, 4 gives LPT1 and 129 gives LPT2.
TEST(SerialLineState, ModeTextComesFromCommsetThenTheProfileThenTheDefault) {
  struct Case {
    const char* device_ini;
    const char* ports;
    int settings_mode;
    int port;
    const char* text;
  } cases[] = {
      {"[Port Setup]\ncommset=19200,n,8,1,x\n", "", transport::kSettingsTextOnly, 0, "COM1:19200,n,8,1,x"},
      {"[Port Setup]\ncommset=19200,n,8,1\n", "COM2:=4800,n,8,1\n", transport::kSettingsTextOnly, 1, "COM2:19200,n,8,1"},
      {"", "COM2:=4800,n,8,1\n", transport::kSettingsTextOnly, 1, "COM2:4800,n,8,1"},
      {"[Port Setup]\ncommset=19200,n,8,1\n", "COM2:=4800,n,8,1\n", 0, 1, "COM2:4800,n,8,1"},  // no commset read
      {"", "", transport::kSettingsTextOnly, 2, "COM3:9600,n,8,1"},
      {"[Port Setup]\ncommset=19200,n,8,1\n", "", transport::kSettingsFixed, 3, "COM4:9600,e,8,2"},
      {"[Port Setup]\ncommset=19200,n,8,1\n", "", transport::kSettingsTextOnly, 4, "LPT1:19200,n,8,1"},
      {"", "", transport::kSettingsConfigured, 129, "LPT2:9600,n,8,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SerialBase base(c.device_ini, c.ports);
    // No port is opened here; the call is checked for the text it returns alone.
    EXPECT_EQ(transport::ConfigureCommPort(c.port, c.settings_mode), c.text);
  }
}

// The three texts fail in different ways: a stop bit count of 3, a key after the comma form, and a
// key with a value it does not take. Each must give exactly one box, and the close must still
// succeed.
TEST(SerialLineState, UnreadableModeTextIsReportedAndThePortStaysOpen) {
  for (const char* mode : {"9600,n,8,3", "9600,n,8,1 baud=9600", "baud=9600 parity=n data=8 stop=1 dtr=maybe"}) {
    SCOPED_TRACE(mode);
    SerialBase base(std::string("[Port Setup]\nPort=0\ncommset=") + mode + "\n");
    int port_id = OpenComPort(0, transport::kSettingsConfigured, 0, 0, 2048, 512);
    EXPECT_EQ(port_id, 0);
    std::vector<std::string> boxes = ui::script::BoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], std::string("box: Notification | Error in port setting: COM1:") + mode + " | OK -> OK");
    EXPECT_EQ(CloseComPort(port_id), 0);
  }
}

TEST(SerialLineState, RefusedLineStateAsksWhetherToGoOnAndKeepsThePortOpen) {
  // A pseudo-terminal carries no parity: the port refuses an even-parity line.
  SerialBase base("[Port Setup]\nPort=0\ncommset=9600,e,8,1\nhandshaking=0,0,50,0,0,0,0,0,0,17,19,100,900,0,0\n");
  // Both boxes come up inside OpenComPort, so the answers have to be queued before the call; they
  // are used in order, OK for the first box and Cancel for the second.
  ui::script::QueueAnswer("OK");
  ui::script::QueueAnswer("Cancel");
  int port_id = OpenComPort(0, transport::kSettingsConfigured, 0, 0, 2048, 512);
  EXPECT_EQ(port_id, 0);
  std::vector<std::string> boxes = ui::script::BoxLog();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "box: Notification | Error in port setting: COM1:9600,e,8,1 | OK -> OK");
  EXPECT_EQ(boxes[1], "box: COM Error | Port failed to Initialize | OK Cancel -> Cancel");
  // Cancel in the second box raises the abort flag, yet the open has returned port 0, so the
  // caller must look at the flag as well as the id, and still has to close the port.
  EXPECT_EQ(GetAbortFlag(), 1);
  EXPECT_EQ(CloseComPort(port_id), 0);
  // The flag belongs to no port; it is cleared so that the abort does not carry over into a later
  // test.
  SetAbort(0);
}

}  // namespace
