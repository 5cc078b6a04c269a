// Interrogation against a device on a pseudo-terminal: what is written,
// how the answer is scanned, digitized positions rescaled, the messages of
// a failed query, and hostile entries that must stay inside their buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "generic/default_handlers.h"
#include "tesout/job.h"
#include "frontend/job_started.h"
#include "jobcontrol/interrogation.h"
#include "platform/ui/scripted_user.h"
#include "support/serial_fixture.h"
#include "transport/com_port.h"
#include "transport/comm_functions.h"

namespace {

// The setup text lands inside [Setup], directly after the page line, so a case can add keys such
// as DigitizeRes there without a header of its own. The third number of page, 1000, is the plot
// resolution that digitized positions are rescaled to.
std::string DeviceIni(const std::string& setup, const std::string& interrogation) {
  return "[Port Setup]\nPort=0\ncommset=9600,n,8,1\n[Setup]\nplottername=Test\nGeneric=1\npage=10000,10000,1000\n" + setup +
         "\n[Interrogation]\n" + interrogation + "\n";
}

// A device on COM1 with the driver loaded and the port open.
class Interrogation {
 public:
  // base_ is declared before port_ and built first, so the ini files and the simulated device are
  // there when the body loads the driver and opens the port.
  Interrogation(const std::string& setup, const std::string& interrogation)
      : base_(DeviceIni(setup, interrogation)) {
    DEV_Load();  // refused for a DigitizeRes of 0: those cases call the default handler
    SetJobStarted(false);
    port_ = OpenComPort(0, -1, 0, 0, 2048, 512);
    // Cleared last, so that a box shown while loading or opening is not counted among those of the
    // query under test.
    ui::script::ClearLog();
  }
  // The body of a destructor runs before the members go, so the port is closed while the simulated
  // device still exists.
  ~Interrogation() { CloseComm(port_); }
  SerialSimulator& device() { return base_.device(); }
  int port() const { return port_; }

 private:
  SerialBase base_;
  int port_ = -1;
};

std::vector<std::string> Boxes() { return ui::script::BoxLog(); }

// Looks for the text in each logged box. With no box at all the answer is false, even for an empty
// text.
bool BoxSays(const std::string& part) {
  for (const std::string& line : Boxes()) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

// One query and all its visible effects. An empty query registers no answer at the device, and
// values beyond count are expected to be 0, not left as they were.
struct IntegerCase {
  const char* what;
  const char* setup;          // more [Setup] lines
  const char* interrogation;  // [Interrogation] lines
  const char* query;          // what the device answers
  const char* reply;
  const char* sent_before;    // sent by the device before the call ("" for none)
  int kind;
  int count;
  int32_t values[4];
  const char* written;  // what the device received
  const char* box;      // part of the one box shown, "" for none
};

// Calls the default handler directly, with a new device and driver for each row, so settings and
// boxes of one row cannot reach the next.
TEST(Interrogate, FourIntegerKinds) {
  // Rescaling multiplies by resolution / DigitizeRes: 1016 × 1000 / 1016 = 1000 and 2032 becomes
  // 2000, while the third and fourth values, 7 and 8, stay. In "7;8" the format wants a comma, so
  // the scan ends after one value; the box appears but the count is still 1. A length of 5 cuts
  // 123456789 to 12345 before it is scanned.
  const IntegerCase cases[] = {
      {"hard clip", "", "HardClip=OH;\\r,2000,40,13,%d,%d,%d,%d", "OH;\r", "0,0,10300,7650\r", "", 1, 4,
       {0, 0, 10300, 7650}, "OH;\r", ""},
      {"a command with ~ only reads", "", "HardClip=~,500,40,13,%d,%d", "", "", "5,6\r", 1, 2, {5, 6, 0, 0}, "", ""},
      {"DigitizeRes rescales the first two values", "DigitizeRes=1016", "CurrentPos=OA;,2000,40,13,%d,%d,%d,%d",
       "OA;", "1016,2032,7,8\r", "", 2, 4, {1000, 2000, 7, 8}, "OA;", ""},
      {"DigitizeRes equal to the resolution", "DigitizeRes=1000", "CurrentPos=OA;,2000,40,13,%d,%d", "OA;",
       "1016,2032\r", "", 2, 2, {1016, 2032, 0, 0}, "OA;", ""},
      {"DigitizeRes 0 leaves positions as they are", "DigitizeRes=0", "CurrentPos=OA;,2000,40,13,%d,%d", "OA;",
       "1016,2032\r", "", 2, 2, {1016, 2032, 0, 0}, "OA;", ""},
      {"digitize request and prompt", "", "Digitize=DP;\nCurrentPos=OD;,2000,40,13,%d,%d,%d", "OD;", "11,22,1\r",
       "", 2, 3, {11, 22, 1, 0}, "DP;OD;", "Jog plotter to registration point and press the plotter's ENTER button"},
      {"named prompt", "", "Digitize=DP;\nDigitizePrompt=SET\nCurrentPos=OD;,2000,40,13,%d,%d", "OD;", "1,2\r", "",
       2, 2, {1, 2, 0, 0}, "DP;OD;", "press the plotter's SET button"},
      {"factors", "", "Factors=OF;,2000,40,13,%d,%d", "OF;", "40,40\r", "", 7, 2, {40, 40, 0, 0}, "OF;", ""},
      {"fewer than two values", "", "HardClip=OH;,2000,40,13,%d,%d", "OH;", "7;8\r", "", 1, 1, {7, 0, 0, 0}, "OH;",
       "Error in received data: 7;8"},
      {"a reply longer than the length", "", "HardClip=OH;,2000,5,13,%d", "OH;", "123456789\r", "", 1, 1,
       {12345, 0, 0, 0}, "OH;", "Error in received data: 12345"},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(c.what);
    Interrogation t(c.setup, c.interrogation);
    ASSERT_EQ(t.port(), 0);
    // With the command ~ nothing is written that the device could answer, so its data has to be
    // waiting before the call.
    if (c.sent_before[0] != '\0') t.device().Send(c.sent_before);
    if (c.query[0] != '\0') t.device().Answer(c.query, c.reply);
    // Filled with -1 because the rows expect 0 in the slots that were not scanned: this shows that
    // the call clears them itself.
    int32_t values[4] = {-1, -1, -1, -1};
    EXPECT_EQ(DEV_DefInterrogate(t.port(), c.kind, values), c.count);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(values[i], c.values[i]) << i;
    // Compares everything the device received, so the order counts too: the digitize request DP;
    // goes out ahead of the position query OD;.
    EXPECT_EQ(t.device().Received(), c.written);
    if (c.box[0] == '\0') {
      EXPECT_EQ(Boxes(), std::vector<std::string>{});
    } else {
      // Exactly one box: a failed or prompted query must not report twice.
      EXPECT_EQ(Boxes().size(), 1u);
      EXPECT_TRUE(BoxSays(c.box)) << c.box;
    }
  }
}

// Here %s ends at the blank, so "7475A rest" gives "7475A", while the scan set of Model keeps
// blanks. The \r in that set must be turned into a carriage return first; taken as a backslash and
// an r it would end "Cutter 24" at "Cutte".
TEST(Interrogate, OneConversionKindsFillTheTextBuffer) {
  Interrogation t("", "PlotterId=OI;,2000,60,13,%s\nModel=OM;,2000,60,13,%[^\\r]\nError=OE;,2000,60,13,%d");
  t.device().Answer("OI;", "7475A rest\r");
  t.device().Answer("OM;", "Cutter 24\r");
  t.device().Answer("OE;", "3\r");
  char text[kInterrogateTextBytes] = {};
  EXPECT_EQ(DEV_Interrogate(t.port(), kInterrogateId, text), 1);
  EXPECT_STREQ(text, "7475A");
  EXPECT_EQ(DEV_Interrogate(t.port(), kInterrogateModel, text), 1);
  EXPECT_STREQ(text, "Cutter 24");
  int32_t error = -1;
  EXPECT_EQ(DEV_Interrogate(t.port(), kInterrogateError, text), 1);
  // A %d entry stores a binary 32-bit integer at the start of the text buffer. It is copied out
  // because a char array need not be aligned for an int32_t.
  std::memcpy(&error, text, sizeof error);
  EXPECT_EQ(error, 3);
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
}

// The port here is the id handed to the call. The fixture opens COM1 as port 0 in each row, so a
// refused id still has a live device to show that nothing was written.
struct FailureCase {
  const char* what;
  const char* interrogation;
  int port;
  int kind;
  const char* box;  // "" for none
  bool writes;      // the device receives the command
};

TEST(Interrogate, FailedQueriesSayWhy) {
  const FailureCase cases[] = {
      {"a parallel port id", "HardClip=OH;,50,40,13,%d,%d", 128, 1, "", false},
      {"a negative port id", "HardClip=OH;,50,40,13,%d,%d", -1, 1, "", false},
      {"kinds without an entry", "HardClip=OH;,50,40,13,%d,%d", 0, 4, "", false},
      {"kind 6", "HardClip=OH;,50,40,13,%d,%d", 0, 6, "", false},
      {"missing key", "Factors=OF;,50,40,13,%d", 0, 1, "Interrogation command is not supported:", false},
      {"missing key names it", "Factors=OF;,50,40,13,%d", 0, 1, "HardClip", false},
      {"no response format", "HardClip=OH;,50,40,13", 0, 1, "Error in prompt string:", false},
      {"too few fields", "HardClip=OH;,50", 0, 1, "Error in prompt string:", false},
      {"command longer than 20", "HardClip=OH;OH;OH;OH;OH;OH;OH;,50,40,13,%d", 0, 1, "Error in prompt string:", false},
      {"a time-out beyond 10 s", "HardClip=OH;,99999999,40,13,%d,%d", 0, 1, "Error in prompt string:", false},
      {"a negative time-out", "HardClip=OH;,-5,40,13,%d,%d", 0, 1, "Error in prompt string:", false},
      {"an answer longer than the buffer", "HardClip=OH;,50,99999,13,%d,%d", 0, 1, "Error in prompt string:", false},
      {"an answer of no characters", "HardClip=OH;,50,0,13,%d,%d", 0, 1, "Error in prompt string:", false},
      {"%n is refused before asking", "HardClip=OH;,50,40,13,%d%n", 0, 1, "Error in prompt string:", false},
      {"device silent", "HardClip=OH;,50,40,13,%d,%d", 0, 1, "Device not responding: ", true},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    Interrogation t("", c.interrogation);
    ASSERT_EQ(t.port(), 0);
    int32_t values[4] = {};
    EXPECT_EQ(DEV_DefInterrogate(c.port, c.kind, values), 0);
    if (c.box[0] == '\0') {
      EXPECT_EQ(Boxes(), std::vector<std::string>{});
    } else {
      EXPECT_EQ(Boxes().size(), 1u);
      EXPECT_TRUE(BoxSays(c.box));
    }
    ASSERT_TRUE(t.device().WaitForAllWritten(kDeviceWaitMs));
    EXPECT_EQ(t.device().Received(), c.writes ? "OH;" : "");
  }
}

// The entry and reply are strings because some are put together at run time. A null text means
// that the buffer's content is not compared.
struct HostileCase {
  const char* what;
  std::string entry;
  std::string reply;
  int count;
  const char* text;  // the buffer's text, null: not a text
  bool refused;      // "Error in prompt string"
};

// Response formats and replies from outside: the caller's 128-byte buffer
// (inside a larger one whose tail must stay untouched) is never overrun.
TEST(Interrogate, HostileFormatsStayInsideTheBuffer) {
  // 200 characters are more than the buffer holds but fewer than the reply length of 250 in the
  // entries, so the length does not shorten them and only the bound on the conversion can.
  const std::string long_reply(200, 'A');
  // The longest text that fits: one byte of the buffer is left for the terminating zero. The rows
  // keep pointers into this string, so it must outlive them.
  const std::string bounded(kInterrogateTextBytes - 1, 'A');
  // %300c has no text to compare because a %c conversion writes no terminating zero. The refused
  // rows are those whose conversions do not store exactly one value that fits the buffer.
  const HostileCase cases[] = {
      {"%s without a width", "PlotterId=OI;,100,250,13,%s", long_reply + "\r", 1, bounded.c_str(), false},
      {"%[ without a width", "PlotterId=OI;,100,250,13,%[A]", long_reply + "\r", 1, bounded.c_str(), false},
      {"a width larger than the buffer", "PlotterId=OI;,100,250,13,%500s", long_reply + "\r", 1, bounded.c_str(),
       false},
      {"%c wider than the buffer", "PlotterId=OI;,100,250,13,%300c", long_reply + "\r", 1, nullptr, false},
      {"%n", "PlotterId=OI;,100,40,13,%d%n", "12\r", 0, nullptr, true},
      {"%p", "PlotterId=OI;,100,40,13,%p", "12\r", 0, nullptr, true},
      {"two conversions for one value", "PlotterId=OI;,100,40,13,%d %s", "12 ab\r", 0, nullptr, true},
      {"a length the buffer cannot hold", "PlotterId=OI;,100,40,13,%Lf", "1.5\r", 0, nullptr, true},
      // The entry is cut to 100 characters and its format to 90: the %n beyond is never seen.
      {"a format longer than 90 characters", "PlotterId=~,9,9,13,%s" + std::string(88, ' ') + "%n", "", 1, "ab",
       false},
  };
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.what);
    Interrogation t("", c.entry);
    // The row with an empty reply uses the command ~, which only reads, so its data is sent ahead
    // of the call.
    if (c.reply.empty()) t.device().Send("ab\r");
    t.device().Answer("OI;", c.reply);
    char buffer[kInterrogateTextBytes + 64];
    // Z occurs in none of the replies, so a changed byte in the tail can only come from writing
    // past the buffer.
    std::memset(buffer, 'Z', sizeof buffer);
    EXPECT_EQ(DEV_Interrogate(t.port(), kInterrogateId, buffer), c.count);
    if (c.text != nullptr) {
      EXPECT_STREQ(buffer, c.text);
    }
    // Asserts instead of expecting: the first overwritten byte ends the test, with its index, in
    // place of up to 64 similar failures.
    for (std::size_t i = kInterrogateTextBytes; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 'Z') << i;
    // Checked in both directions: accepted formats must not show this box either.
    EXPECT_EQ(BoxSays("Error in prompt string"), c.refused);
  }
}

}  // namespace
