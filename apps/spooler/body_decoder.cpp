/*
 * A state kept between Feed calls decides what the next byte means: unbroken data runs go to the
 * data sink straight from the caller's buffer, and a finished record becomes one call to either
 * sink. An unescaped body skips the state machine.
 */
#include "apps/spooler/body_decoder.h"

#include <utility>

namespace {
constexpr char kControl = '^';
}

BodyDecoder::BodyDecoder(bool escaped, DataSink data, ControlSink control)
    : escaped_(escaped), data_(std::move(data)), control_(std::move(control)) {}

bool BodyDecoder::Feed(const char* bytes, std::size_t count) {
  if (!escaped_) return count == 0 || data_(bytes, count);
  std::size_t run = 0;  // start of the data run being collected
  for (std::size_t i = 0; i < count; ++i) {
    const char c = bytes[i];
    switch (state_) {
      case State::kData:
        if (c != kControl) continue;
        if (i > run && !data_(bytes + run, i - run)) return false;
        state_ = State::kCode;
        break;
      case State::kCode:
        code_ = static_cast<unsigned char>(c);
        state_ = State::kValue;
        break;
      case State::kValue:
        state_ = State::kData;
        if (code_ == kControl) {
          if (!data_(&kControl, 1)) return false;
        } else if (!control_(code_, static_cast<unsigned char>(c))) {
          return false;
        }
        break;
    }
    // Only the breaks get here, so a record's bytes never join a run: for "ab^" run goes from 0 to
    // 3.
    run = i + 1;
  }
  if (state_ == State::kData && count > run) return data_(bytes + run, count - run);
  return true;
}
