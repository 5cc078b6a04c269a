// The decoders of capture from a port: the byte stream a machine sends,
// one byte at a time, becomes point records and the replies the machine
// expects. Protocol A: framed blocks with absolute and relative points in
// hundredths; protocol B: framed blocks of 16-bit points. Pure state: no
// port, no file (the capture loop, transport/capture_loop.cpp, drives them).
#pragma once

#include <cstddef>
#include <cstdint>

namespace transport {

// One point as stored in the capture file: three little-endian int32.
struct CaptureRecord {
  int32_t x = 0;
  int32_t y = 0;
  int32_t pen = 0;  // 0 lifted, 1 down
};
static_assert(sizeof(CaptureRecord) == 12);

// What one byte gave: a reply to send back (null: none) and a point.
struct CaptureStep {
  const uint8_t* reply = nullptr;
  std::size_t reply_length = 0;
  bool has_record = false;
  CaptureRecord record;
};

// Reply sequences.
inline constexpr uint8_t kAcknowledgeB[] = {0x09, 0x00, 0x00, 0x00, 0x00};
inline constexpr uint8_t kAcknowledgeA1[] = {0x24};
inline constexpr uint8_t kAcknowledgeA2[] = {0xA4};
inline constexpr uint8_t kGreetingA1[] = {0xA3, 0x15, 0x10, 0x00, 0xC8};
inline constexpr uint8_t kGreetingA2[] = {0x23, 0x15, 0x10, 0x00, 0x48};

// The most data a block may announce. A length byte pair beyond it (or too
// short to hold the block's own frame) restarts the parser.
inline constexpr int32_t kMaxCaptureBlockBytes = 8192;

// The field state of both parsers between points: waiting for the next.
inline constexpr int kWaitingForPoint = -1;

// Protocol A: a three-byte header (0x81 or 0x01, 0x14, 0x95 or 0x15) that
// the greeting answers, then blocks whose length is at counted bytes 24 and
// 25 (low, high), acknowledged after 22 bytes and at each block's end.
class ProtocolAParser {
 public:
  CaptureStep Feed(uint8_t byte);

 private:
  void Restart();
  void MatchHeader(uint8_t byte, CaptureStep& step);
  void ParseField(uint8_t byte, CaptureStep& step);
  void Acknowledge(CaptureStep& step);

  int header_ = 0;            // header bytes matched, 3 = matched
  int32_t index_ = 0;         // bytes counted after the header
  int32_t block_end_ = 50;    // data bytes of the current block
  int state_ = kWaitingForPoint;  // field state
  int pen_ = 0;               // 0, 1, or 2 for a relative point
  uint32_t x_ = 0, y_ = 0;    // absolute point or relative step being assembled
  uint32_t total_x_ = 0, total_y_ = 0;  // running position, hundredths
  bool next_is_a1_ = true;    // the next acknowledgement
};

// Protocol B: blocks whose length is at counted bytes 36 and 37 (high,
// low), acknowledged at 5, 31, 36 and the block's end; points from counted
// byte 55 on as 0x06, then 0x11 (down) or 0x10 (up) and X, Y big-endian.
class ProtocolBParser {
 public:
  CaptureStep Feed(uint8_t byte);

 private:
  void Restart();
  void ParseField(uint8_t byte, CaptureStep& step);

  int32_t index_ = 0;
  int32_t block_end_ = 50;
  int state_ = kWaitingForPoint;
  int pen_ = 0;
  uint32_t x_ = 0, y_ = 0;
};

// Capture types of getlistendata.
inline constexpr int kCaptureProtocolA = 1;
inline constexpr int kCaptureProtocolB = 2;
inline constexpr int kCaptureProtocolBAfter32 = 5;  // 5 and 6: protocol B after 32 ignored bytes
inline constexpr int kCaptureProtocolBAfter32Too = 6;
inline constexpr int kCaptureSkippedBytes = 32;

// True for the types that decode points (1, 2, 5, 6); the rest are raw.
bool IsDecodedCapture(int type);

// The decoder of one capture type (decoded types only).
class CaptureDecoder {
 public:
  explicit CaptureDecoder(int type) : type_(type) {}
  CaptureStep Feed(uint8_t byte);

 private:
  int type_;
  int skipped_ = 0;
  ProtocolAParser a_;
  ProtocolBParser b_;
};

}  // namespace transport
