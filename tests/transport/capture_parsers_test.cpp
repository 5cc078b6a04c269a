// The capture decoders fed byte by byte: the replies each protocol owes the
// machine at their byte counts, the points they decode, and block lengths
// no block can have.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/capture_streams.h"
#include "transport/capture_parsers.h"

namespace {

using transport::CaptureDecoder;
using transport::CaptureRecord;
using transport::CaptureStep;

struct Fed {
  std::vector<std::string> replies;  // "after N: hex bytes"
  std::vector<std::string> records;  // "x,y,pen"
};

// One decoder lives for the whole stream, so its state carries from block to block but never from
// case to case. Positions count from 1 and include the byte just fed: "after 3" means the reply
// came from the byte at index 2. Replies and records go into separate lists, so their order
// relative to each other is not checked.
Fed FeedAll(int type, const std::string& stream) {
  CaptureDecoder decoder(type);
  Fed fed;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    CaptureStep step = decoder.Feed(static_cast<uint8_t>(stream[i]));
    // The reply is copied by its length, not as a C string, because replies such as 09 00 00 00 00
    // contain zero bytes.
    if (step.reply != nullptr) {
      fed.replies.push_back("after " + std::to_string(i + 1) + ": " +
                            Hex(std::string(reinterpret_cast<const char*>(step.reply), step.reply_length)));
    }
    if (step.has_record) {
      const CaptureRecord& r = step.record;
      fed.records.push_back(std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.pen));
    }
  }
  return fed;
}

struct DecoderCase {
  const char* what;
  int type;
  std::string stream;
  std::vector<std::string> replies;
  std::vector<std::string> records;
};

TEST(CaptureDecoder, RepliesAtTheirByteCountsAndPoints) {
  // Protocol A coordinates are big-endian and come out divided by 100. 'D' carries 0x2710 = 10000
  // and 0x4E20 = 20000, giving 100,200. 'E' carries 16-bit offsets from that point, 0x64 = 100 and
  // 0xC8 = 200, giving 101,202.
  const std::string a_first = ProtocolAFirstBlock(Bytes({'D', 0, 0, 0x27, 0x10, 0, 0, 0x4E, 0x20, 'E', 0, 0x64, 0, 0xC8}));
  // 'C' takes the same four-byte coordinates as 'D' but yields pen 0: 0x03E8 = 1000 and 0x07D0 =
  // 2000 become 10,20,0. The closing 'F' adds no record.
  const std::string a_second = ProtocolANextBlock(Bytes({'C', 0, 0, 0x03, 0xE8, 0, 0, 0x07, 0xD0, 'F'}));
  // Protocol B values are big-endian and not scaled: 01 00 and 02 00 become 256,512.
  const std::string b_first = ProtocolBBlock(Bytes({0x06, 0x11, 0x01, 0x00, 0x02, 0x00}));
  const std::string b_second = ProtocolBBlock(Bytes({0x06, 0x06, 0x10, 0x00, 0x05, 0x00, 0x06}));
  // The filler is 0x06, the byte that also opens the protocol B data above, so a decoder that
  // failed to skip all 32 bytes could not pass by luck. Every expected position then moves by 32,
  // for example 5 to 37.
  const std::string junk(32, '\x06');
  const DecoderCase cases[] = {
      {"protocol A, header 0x15: greeting A2, then A2 first", 1, Bytes({0x01, 0x14, 0x15}) + a_first + a_second +
                                                                   Bytes({0x00, 0x81, 0x14, 0x95}),
       {"after 3: 23 15 10 00 48", "after 25: a4",
        "after " + std::to_string(3 + a_first.size()) + ": 24",
        "after " + std::to_string(3 + a_first.size() + a_second.size()) + ": a4",
        "after " + std::to_string(3 + a_first.size() + a_second.size() + 4) + ": a3 15 10 00 c8"},
       {"100,200,1", "101,202,1", "10,20,0"}},
      {"protocol A, header 0x95: greeting A1, then A1 first", 1, Bytes({0x81, 0x14, 0x95}) + a_first,
       {"after 3: a3 15 10 00 c8", "after 25: 24", "after " + std::to_string(3 + a_first.size()) + ": a4"},
       {"100,200,1", "101,202,1"}},
      {"protocol A header after bytes that do not match", 1, Bytes({0x14, 0x01, 0x01, 0x14, 0x77, 0x01, 0x14, 0x15}),
       {"after 8: 23 15 10 00 48"}, {}},
      {"protocol B", 2, b_first + b_second,
       {"after 5: 09 00 00 00 00", "after 31: 09 00 00 00 00", "after 36: 09 00 00 00 00",
        "after " + std::to_string(b_first.size()) + ": 09 00 00 00 00",
        "after " + std::to_string(b_first.size() + 5) + ": 09 00 00 00 00",
        "after " + std::to_string(b_first.size() + 31) + ": 09 00 00 00 00",
        "after " + std::to_string(b_first.size() + 36) + ": 09 00 00 00 00",
        "after " + std::to_string(b_first.size() + b_second.size()) + ": 09 00 00 00 00"},
       {"256,512,1", "5,6,0"}},
      {"types 5 and 6 ignore 32 bytes first", 5, junk + b_first,
       {"after 37: 09 00 00 00 00", "after 63: 09 00 00 00 00", "after 68: 09 00 00 00 00",
        "after " + std::to_string(32 + b_first.size()) + ": 09 00 00 00 00"},
       {"256,512,1"}},
      {"type 6", 6, junk + b_first,
       {"after 37: 09 00 00 00 00", "after 63: 09 00 00 00 00", "after 68: 09 00 00 00 00",
        "after " + std::to_string(32 + b_first.size()) + ": 09 00 00 00 00"},
       {"256,512,1"}},
      {"a stream that never matches writes nothing", 1, std::string(300, '\x44'), {}, {}},
  };
  for (const DecoderCase& c : cases) {
    SCOPED_TRACE(c.what);
    Fed fed = FeedAll(c.type, c.stream);
    // Whole lists are compared, so an extra reply or record fails the case just as a missing one
    // does.
    EXPECT_EQ(fed.replies, c.replies);
    EXPECT_EQ(fed.records, c.records);
  }
}

TEST(CaptureDecoder, ABlockLengthNoBlockCanHaveRestartsTheParser) {
  // Protocol A: a length of 1 would end the block before it began.
  std::string a = Bytes({0x01, 0x14, 0x15}) + std::string(24, '\0') + Bytes({0x01, 0x00}) +
                  Bytes({0x01, 0x14, 0x95}) + ProtocolAFirstBlock(Bytes({'D', 0, 0, 0, 100, 0, 0, 0, 200}));
  // The bad length is complete at byte 3 + 24 + 2 = 29, and the new three-byte header then ends at
  // byte 32. The coordinates 100 and 200 scale down to 1 and 2.
  Fed fed = FeedAll(1, a);
  EXPECT_EQ(fed.records, std::vector<std::string>{"1,2,1"});
  // Stops the test before replies[2] is read from a list that is too short.
  ASSERT_GE(fed.replies.size(), 3u);
  EXPECT_EQ(fed.replies[2], "after 32: a3 15 10 00 c8");  // the parser waited for a new header
  // Protocol B: 0xFFFF bytes is beyond any block.
  std::string b = std::string(36, '\0') + Bytes({0xFF, 0xFF}) + ProtocolBBlock(Bytes({0x06, 0x11, 0x00, 0x07, 0x00, 0x08}));
  // The two 0xFF bytes end at byte 38 and a complete block follows at once. Its point 7,8 is
  // decoded only if the parser starts afresh on the very next byte.
  fed = FeedAll(2, b);
  EXPECT_EQ(fed.records, std::vector<std::string>{"7,8,1"});
}

}  // namespace
