#include "transport/capture_parsers.h"

namespace transport {
namespace {

constexpr int32_t kFirstAckIndex = 22;   // acknowledged once this many bytes are counted
constexpr int32_t kLengthLowIndex = 24;
constexpr int32_t kLengthHighIndex = 25;
constexpr int32_t kFieldsFromIndex = 25;
constexpr int32_t kBlockFrame = 26;      // counted bytes of a block before its data, first block
constexpr int kPointDone = 10;
constexpr int kRestartState = 9;

// The cast comes first so that a wrapped value divides as a negative one: 0xFFFFFF6A is -150 and
// gives -1.
int32_t Hundredths(uint32_t value) { return static_cast<int32_t>(value) / 100; }

}  // namespace

void ProtocolAParser::Restart() {
  header_ = 0;
  index_ = 0;
  state_ = kWaitingForPoint;
}

void ProtocolAParser::MatchHeader(uint8_t byte, CaptureStep& step) {
  static constexpr uint8_t kFirst[] = {0x81, 0x14, 0x95};
  static constexpr uint8_t kSecond[] = {0x01, 0x14, 0x15};
  if (byte != kFirst[header_] && byte != kSecond[header_]) {
    header_ = 0;
    if (byte != kFirst[0] && byte != kSecond[0]) return;
  }
  if (++header_ < 3) return;
  next_is_a1_ = byte == 0x95;
  step.reply = next_is_a1_ ? kGreetingA1 : kGreetingA2;
  step.reply_length = sizeof kGreetingA1;
  index_ = 0;
  block_end_ = 50;
  state_ = kWaitingForPoint;
}

void ProtocolAParser::Acknowledge(CaptureStep& step) {
  step.reply = next_is_a1_ ? kAcknowledgeA1 : kAcknowledgeA2;
  step.reply_length = 1;
  next_is_a1_ = !next_is_a1_;
}

void ProtocolAParser::ParseField(uint8_t byte, CaptureStep& step) {
  const bool relative = pen_ == 2;
  switch (state_) {
    case kWaitingForPoint:
    case 0:
      if (byte == 'C' || byte == 'D') {
        pen_ = byte == 'D' ? 1 : 0;
        state_ = 1;
      } else if (byte == 'E') {
        pen_ = 2;
        state_ = 3;
      } else if (byte == 'F') {
        pen_ = 0;
        state_ = kRestartState;
      } else {
        state_ = 0;
      }
      return;
    case 1: x_ = uint32_t{byte} << 24; state_ = 2; return;
    case 2: x_ += uint32_t{byte} << 16; state_ = 3; return;
    case 3:
      if (relative) x_ = uint32_t{byte} << 8;
      else x_ += uint32_t{byte} << 8;
      state_ = 4;
      return;
    case 4: x_ += byte; state_ = relative ? 7 : 5; return;
    case 5: y_ = uint32_t{byte} << 24; state_ = 6; return;
    case 6: y_ += uint32_t{byte} << 16; state_ = 7; return;
    case 7:
      if (relative) y_ = uint32_t{byte} << 8;
      else y_ += uint32_t{byte} << 8;
      state_ = 8;
      return;
    case 8:
      y_ += byte;
      if (relative) {
        total_x_ += x_;
        total_y_ += y_;
        pen_ = 1;
      } else {
        total_x_ = x_;
        total_y_ = y_;
      }
      step.has_record = true;
      step.record = CaptureRecord{Hundredths(total_x_), Hundredths(total_y_), pen_};
      state_ = kWaitingForPoint;  // the point is complete (state 10) and written
      return;
    default:
      return;
  }
}

CaptureStep ProtocolAParser::Feed(uint8_t byte) {
  CaptureStep step;
  if (header_ < 3) {
    MatchHeader(byte, step);
    return step;
  }
  // After 'F' the next byte is swallowed and the header must be matched anew.
  if (state_ == kRestartState) {
    Restart();
    return step;
  }
  const int32_t at = index_++;
  if (at == kLengthLowIndex) {
    block_end_ = byte;
  } else if (at == kLengthHighIndex) {
    // Bytes 0x34, 0x01 give 52 + 256 - 2 = 306, so the block ends when index_ reaches 306 + 26 =
    // 332. A length below 2 turns negative and restarts.
    block_end_ = (block_end_ & 0xFF) + (int32_t{byte} << 8) - 2;
    if (block_end_ < 0 || block_end_ > kMaxCaptureBlockBytes) {
      Restart();
      return step;
    }
  }
  if (at >= kFieldsFromIndex) ParseField(byte, step);
  if (index_ == kFirstAckIndex) Acknowledge(step);
  if (at >= kLengthHighIndex && index_ == block_end_ + kBlockFrame) {
    Acknowledge(step);
    // Counting on from 22 puts the next block's length at 24 and 25 again. The first
    // acknowledgement is not repeated, as the next byte makes index_ 23.
    index_ = kFirstAckIndex;
  }
  return step;
}

}  // namespace transport
