// The spooler's reading of a spool file's body and header port text: the
// output data and control records come out the same however the body is
// cut into pieces, and the port text names the port a job goes to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/spooler/body_decoder.h"
#include "apps/spooler/job_port.h"

namespace {

// Decodes body cut after every `piece` bytes; data as it came, control
// records as "<code value>".
std::string Decode(const std::string& body, std::size_t piece, bool escaped = true) {
  std::string out;
  BodyDecoder decoder(
      escaped,
      [&](const char* data, std::size_t n) {
        out.append(data, n);
        return true;
      },
      [&](int code, int value) {
        out += "<" + std::string(1, static_cast<char>(code)) + " " + std::to_string(value) + ">";
        return true;
      });
  for (std::size_t at = 0; at < body.size(); at += piece) {
    EXPECT_TRUE(decoder.Feed(body.data() + at, std::min(piece, body.size() - at)));
  }
  EXPECT_FALSE(decoder.InsideRecord());
  return out;
}

TEST(SpoolBody, DataAndControlRecordsComeOutWhereverTheBodyIsCut) {
  struct Case {
    std::string body;
    std::string decoded;
  } cases[] = {
      {"PU0,0;PD10,10;", "PU0,0;PD10,10;"},
      {"a^^bb", "a^b"},
      {std::string("ab^^\0", 5), "ab^"},
      {std::string("^^^^^\0", 6), "^^"},
      {"\x5E\x43\x05IN;", "<C 5>IN;"},
      {"IN;\x5EP\x02PU;\x5EW\x06", "IN;<P 2>PU;<W 6>"},
      {std::string("\x5E\x43\0\x5E^^", 6), "<C 0>^"},
  };
  for (const Case& c : cases) {
    for (std::size_t piece = 1; piece <= c.body.size(); ++piece) {
      SCOPED_TRACE(::testing::PrintToString(c.body) + " in pieces of " + std::to_string(piece));
      EXPECT_EQ(Decode(c.body, piece), c.decoded);
    }
  }
}

TEST(SpoolBody, WithoutRecordModeTwoEveryByteIsData) {
  EXPECT_EQ(Decode("a^^bb\x5E\x43\x05", 3, false), "a^^bb\x5E\x43\x05");
}

TEST(SpoolBody, ARefusingSinkStopsTheBody) {
  int calls = 0;
  BodyDecoder decoder(
      true, [&](const char*, std::size_t) { return ++calls < 2; }, [&](int, int) { return true; });
  EXPECT_FALSE(decoder.Feed("ab^^cc de^^ff", 13));
  EXPECT_EQ(calls, 2);
}

TEST(SpoolPort, PortTextNamesThePortAndItsMode) {
  struct Case {
    const char* text;
    int port_index;
    const char* mode;
    const char* file;
  } cases[] = {
      {"COM1:9600,n,8,1,x", 0, "9600,n,8,1,x", ""},
      {"com4:19200,e,7,2", 3, "19200,e,7,2", ""},
      {"COM2", 1, "", ""},
      {"LPT1:", 4, "", ""},
      {"LPT2", 5, "", ""},
      {"COM5:9600,n,8,1", 6, "", "COM5:9600,n,8,1"},
      {"LPT3", 6, "", "LPT3"},
      {"out/job.plt", 6, "", "out/job.plt"},
      {"COM12", 6, "", "COM12"},
      {"", 6, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SpoolPort port = ParsePortText(c.text);
    EXPECT_EQ(port.port_index, c.port_index);
    EXPECT_EQ(port.mode, c.mode);
    EXPECT_EQ(port.file_name, c.file);
  }
}

}  // namespace
