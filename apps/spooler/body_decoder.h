// Splits a spool file's body into the output data and the control records
// written while spooling: "^", code, value. The record with the code "^"
// is one caret of data (its value is a copy of the next data byte and is
// dropped). Records may be split across the pieces the body is read in.
#pragma once

#include <cstddef>
#include <functional>

class BodyDecoder {
 public:
  using DataSink = std::function<bool(const char* data, std::size_t count)>;
  using ControlSink = std::function<bool(int code, int value)>;

  // escaped: the body has control records (spool record mode 2); otherwise
  // every byte is data.
  BodyDecoder(bool escaped, DataSink data, ControlSink control);

  // Feeds the next piece of the body. Returns false as soon as a sink does
  // (the rest of the piece is not looked at).
  bool Feed(const char* bytes, std::size_t count);
  // True when the body ended in the middle of a record.
  bool InsideRecord() const { return state_ != State::kData; }

 private:
  enum class State { kData, kCode, kValue };
  bool escaped_;
  DataSink data_;
  ControlSink control_;
  State state_ = State::kData;
  int code_ = 0;
};
