#include "transport/capture_parsers.h"

namespace transport {
namespace {

constexpr int32_t kLengthHighIndex = 36;
constexpr int32_t kLengthLowIndex = 37;
constexpr int32_t kFieldsFromIndex = 55;
constexpr int32_t kBlockFrame = 36;  // counted bytes before a block's data
constexpr uint8_t kPointStart = 0x06;
constexpr uint8_t kPenDown = 0x11;
constexpr uint8_t kPenUp = 0x10;

bool IsAcknowledgedCount(int32_t count) { return count == 5 || count == 31 || count == 36; }

}  // namespace

void ProtocolBParser::Restart() {
  index_ = 0;
  block_end_ = 50;
  state_ = kWaitingForPoint;
}

void ProtocolBParser::ParseField(uint8_t byte, CaptureStep& step) {
  switch (state_) {
    case kWaitingForPoint:
      if (byte == kPointStart) state_ = 0;
      return;
    case 0:
      if (byte == kPenDown || byte == kPenUp) {
        pen_ = byte == kPenDown ? 1 : 0;
        state_ = 1;
      } else {
        state_ = byte == kPointStart ? 0 : kWaitingForPoint;
      }
      return;
    case 1: x_ = uint32_t{byte} << 8; state_ = 2; return;
    case 2: x_ += byte; state_ = 3; return;
    case 3: y_ = uint32_t{byte} << 8; state_ = 4; return;
    case 4:
      y_ += byte;
      step.has_record = true;
      step.record = CaptureRecord{static_cast<int32_t>(x_), static_cast<int32_t>(y_), pen_};
      state_ = kWaitingForPoint;  // the point is complete (state 10) and written
      return;
    default:
      return;
  }
}

CaptureStep ProtocolBParser::Feed(uint8_t byte) {
  CaptureStep step;
  const int32_t at = index_++;
  if (at == kLengthHighIndex) {
    block_end_ = int32_t{byte} << 8;
  } else if (at == kLengthLowIndex) {
    const int32_t length = block_end_ + byte;
    // The block must end after its own length bytes.
    if (length < 2 || length > kMaxCaptureBlockBytes) {
      Restart();
      return step;
    }
    // Length 2 gives 38, which index_ has just reached; a smaller length would put the end behind
    // index_, never to be met.
    block_end_ = length + kBlockFrame;
  }
  if (at >= kFieldsFromIndex) ParseField(byte, step);
  // Until the low length byte is in, block_end_ is left over or half built, hence the test on at.
  if (IsAcknowledgedCount(index_) || (at >= kLengthLowIndex && index_ == block_end_)) {
    step.reply = kAcknowledgeB;
    step.reply_length = sizeof kAcknowledgeB;
  }
  if (at >= kLengthLowIndex && index_ == block_end_) index_ = 0;
  return step;
}

bool IsDecodedCapture(int type) {
  return type == kCaptureProtocolA || type == kCaptureProtocolB || type == kCaptureProtocolBAfter32 ||
         type == kCaptureProtocolBAfter32Too;
}

CaptureStep CaptureDecoder::Feed(uint8_t byte) {
  if (type_ == kCaptureProtocolA) return a_.Feed(byte);
  // skipped_ only grows here, so bytes are dropped at the start of the stream, not in each block.
  if ((type_ == kCaptureProtocolBAfter32 || type_ == kCaptureProtocolBAfter32Too) && skipped_ < kCaptureSkippedBytes) {
    ++skipped_;
    return CaptureStep{};
  }
  return b_.Feed(byte);
}

}  // namespace transport
