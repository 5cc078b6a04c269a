// Mode texts, handshake letters, "handshaking" values and the termios form
// of a line state, as pure functions.
#include <gtest/gtest.h>

#include "platform/comm/mode_text.h"
#include "platform/comm/termios_mapping.h"
#include "transport/serial_config.h"

namespace {

using comm::LineState;

// The COM prefix is optional and rates may be shortened: 96 reads as 9600 and 19 as 19200. Fields
// that are missing or empty take defaults: "COM1:1200" gives even parity, seven data bits and one
// stop bit, while "110,,8" gives even parity and two stop bits, since 110 baud has its own stop
// default.
TEST(SerialModeText, ReadsCommaAndKeyForms) {
  struct Case {
    const char* text;
    uint32_t baud;
    uint8_t parity, data, stop;
    bool xon, cts;
  } cases[] = {
      {"COM1:9600,n,8,1", 9600, comm::kParityNone, 8, comm::kStopOne, false, false},
      {"9600,e,7,2", 9600, comm::kParityEven, 7, comm::kStopTwo, false, false},
      {"COM2:96,o,8,1", 9600, comm::kParityOdd, 8, comm::kStopOne, false, false},
      {"COM1:19,m,8,1,x", 19200, comm::kParityMark, 8, comm::kStopOne, true, false},
      {"COM1:4800,s,5,1.5,p", 4800, comm::kParitySpace, 5, comm::kStopOneAndHalf, false, true},
      {"COM1:1200", 1200, comm::kParityEven, 7, comm::kStopOne, false, false},       // MODE's defaults
      {"110,,8", 110, comm::kParityEven, 8, comm::kStopTwo, false, false},
      {"COM3 baud=57600 parity=N data=8 stop=1 xon=on", 57600, comm::kParityNone, 8, comm::kStopOne, true, false},
      {"baud=2400 parity=e data=7 stop=2 octs=on", 2400, comm::kParityEven, 7, comm::kStopTwo, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LineState s;
    ASSERT_TRUE(comm::ParseModeText(c.text, &s));
    EXPECT_EQ(s.baud_rate, c.baud);
    EXPECT_EQ(s.parity, c.parity);
    EXPECT_EQ(s.byte_size, c.data);
    EXPECT_EQ(s.stop_bits, c.stop);
    EXPECT_EQ(s.xon_xoff_output, c.xon);
    EXPECT_EQ(s.cts_output_flow, c.cts);
    EXPECT_TRUE(s.binary);
    // Checking goes with any parity but none, so mark and space switch it on as well as even and
    // odd.
    EXPECT_EQ(s.parity_check, c.parity != comm::kParityNone);
  }
}

// The texts cover an empty text, a prefix with nothing after it, a zero or non-numeric rate,
// values out of range, a field after the handshake letter, and an unknown key or key value.
TEST(SerialModeText, RefusesWhatItCannotRead) {
  for (const char* text : {"", "COM1:", "fast,n,8,1", "9600,q,8,1", "9600,n,9,1", "9600,n,8,3",
                           "9600,n,8,1,x,extra", "baud=9600 speed=fast", "baud=9600 dtr=maybe", "0,n,8,1",
                           "%s%s%n,n,8,1"}) {
    // A text it cannot read leaves the state as it was, not half filled.
    LineState before;
    // These values differ from what the texts ask for, so a partial write shows up: "9600,n,8,3"
    // fails only at its last field, and a parser that stored as it read would already have
    // replaced 300 baud and six data bits.
    before.baud_rate = 300;
    before.byte_size = 6;
    before.parity = comm::kParityOdd;
    before.dtr_control = comm::kLineHandshake;
    LineState s = before;
    EXPECT_FALSE(comm::ParseModeText(text, &s)) << text;
    EXPECT_EQ(s, before) << text;
  }
}

// Parity, data and stop must be one character each, so "1.5" yields 0 although an x follows. Of a
// longer fifth field only the first character counts ("dsr" gives d), capitals come back in lower
// case, and an empty rate or an empty fifth field gives 0.
TEST(SerialModeText, HandshakeLetterIsTheFifthFieldAfterThreeSingleCharacters) {
  struct Case {
    const char* text;
    char letter;
  } cases[] = {
      {"COM1:9600,n,8,1,x", 'x'}, {"COM1:9600,N,8,1,X", 'x'}, {"COM1:9600,n,8,1,p", 'p'},
      {"COM1:9600,n,8,1", 0},     {"COM1:9600,n,8,1.5,x", 0}, {"COM1:9600,n,8,1,", 0},
      {",n,8,1,x", 0},            {"COM1:9600,n,8,1,dsr", 'd'},
  };
  for (const Case& c : cases) EXPECT_EQ(transport::HandshakeLetter(c.text), c.letter) << c.text;
}

// Fourteen numbers, or fifteen fields of which the last is no number, are refused with the state
// untouched. The baud rate is set beforehand so that the accepted value can be shown to leave it
// alone.
TEST(SerialModeText, HandshakingValueNeedsFifteenNumbers) {
  LineState s;
  s.baud_rate = 9600;
  LineState before = s;
  EXPECT_FALSE(transport::ApplyHandshakingValue(-1, "0,10,20,0,0,1,1,1,0,17,19,100,900,1", &s));
  EXPECT_EQ(s, before);
  EXPECT_FALSE(transport::ApplyHandshakingValue(-1, "0,10,20,0,0,1,1,1,0,17,19,100,900,1,x", &s));
  EXPECT_EQ(s, before);

  // The blank after the first comma is allowed. The time-outs 10 and 20 are not looked at here, as
  // only the line state is compared.
  ASSERT_TRUE(transport::ApplyHandshakingValue(-1, "7, 10,20,1,0,0,1,3,2,273,19,65636,900,1,0", &s));
  EXPECT_EQ(s.dtr_control, comm::kLineDisable);   // v4 != 0, v6 = 0
  EXPECT_EQ(s.rts_control, comm::kLineHandshake);  // v7 != 0
  EXPECT_TRUE(s.cts_output_flow);                   // bit 0 of 3
  EXPECT_FALSE(s.dsr_output_flow);                  // bit 0 of 2
  EXPECT_EQ(s.xon_char, 17);                        // low byte of 273
  EXPECT_EQ(s.xoff_char, 19);
  EXPECT_EQ(s.xon_limit, 100);                      // low 16 bits of 65636
  EXPECT_EQ(s.xoff_limit, 900);
  EXPECT_TRUE(s.xon_xoff_input);
  EXPECT_FALSE(s.xon_xoff_output);
  EXPECT_EQ(s.baud_rate, 9600u);                    // the rest stays
}

// Converts to termios and back and compares whole states, so the fields not set here must also
// come back at their defaults. termios has a single flag for more than one stop bit; the 4800 baud
// case must still return as one and a half, which only its five data bits tell apart from two.
TEST(SerialTermios, LineStateRoundTripsThroughTermios) {
  struct Case {
    uint32_t baud;
    uint8_t data, parity, stop;
    bool cts, xon_out, xon_in, check;
  } cases[] = {
      {9600, 8, comm::kParityNone, comm::kStopOne, false, false, false, false},
      {19200, 7, comm::kParityEven, comm::kStopTwo, true, false, false, true},
      {115200, 8, comm::kParityOdd, comm::kStopOne, false, true, true, true},
      {300, 6, comm::kParityMark, comm::kStopTwo, false, true, false, false},
      {4800, 5, comm::kParitySpace, comm::kStopOneAndHalf, true, false, true, false},
  };
  for (const Case& c : cases) {
    LineState s;
    s.baud_rate = c.baud;
    s.byte_size = c.data;
    s.parity = c.parity;
    s.stop_bits = c.stop;
    s.cts_output_flow = c.cts;
    s.xon_xoff_output = c.xon_out;
    s.xon_xoff_input = c.xon_in;
    // Set apart from the parity kind, because mark and space parity with checking off must survive
    // the trip too.
    s.parity_check = c.check;
    s.binary = true;
    s.xon_char = 0x11;
    s.xoff_char = 0x13;
    termios t{};
    t.c_oflag = OPOST;
    t.c_lflag = ICANON | ECHO;
    ASSERT_TRUE(comm::LineStateToTermios(s, &t)) << c.baud;
    EXPECT_EQ(t.c_cflag & CRTSCTS, c.cts ? CRTSCTS : 0u);  // CTS flow lives in c_cflag
    // Neither flag was set in t beforehand, so the conversion has to add them: CREAD enables the
    // receiver and CLOCAL makes the terminal ignore the modem status lines.
    EXPECT_EQ(t.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
    LineState back;
    comm::TermiosToLineState(t, &back);
    EXPECT_EQ(back, s) << c.baud;
    EXPECT_TRUE(comm::TermiosKeeps(t, t));
  }
}

// The unchanged state is accepted first, so each refusal comes from its one change: a rate without
// a termios speed, nine or four data bits, two stop bits with five data bits, or one and a half
// with eight.
TEST(SerialTermios, RefusesWhatTermiosCannotCarry) {
  LineState s;
  s.baud_rate = 9600;
  s.byte_size = 8;
  termios t{};
  EXPECT_TRUE(comm::LineStateToTermios(s, &t));
  // The plus turns each lambda into a plain function pointer; without it the list would hold five
  // different types and the loop would not compile.
  for (auto change : {+[](LineState& x) { x.baud_rate = 12345; }, +[](LineState& x) { x.byte_size = 9; },
                      +[](LineState& x) { x.byte_size = 4; },
                      +[](LineState& x) { x.byte_size = 5, x.stop_bits = comm::kStopTwo; },
                      +[](LineState& x) { x.stop_bits = comm::kStopOneAndHalf; }}) {
    // A fresh copy each time, so that one bad value does not hide whether the next is refused on
    // its own.
    LineState bad = s;
    change(bad);
    EXPECT_FALSE(comm::LineStateToTermios(bad, &t));
  }
  termios kept = t;
  termios lost = t;
  // Both copies come from the same t and the flag is cleared in one and set in the other, so they
  // differ in CTS flow alone whatever t held.
  lost.c_cflag &= ~CRTSCTS;
  kept.c_cflag |= CRTSCTS;
  EXPECT_FALSE(comm::TermiosKeeps(kept, lost));  // a port that silently dropped CTS flow
}

}  // namespace
