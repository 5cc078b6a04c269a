// libFuzzer target of the capture decoders and the checked scanner, fed
// from one byte stream: the first byte picks the capture type, the rest is
// what a machine sends; then the stream is split into a response format and
// a device answer for the scanner, whose targets sit between guard bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "generic/safe_scan.h"
#include "transport/capture_parsers.h"

namespace {

void Fail(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

void FeedDecoder(const uint8_t* data, size_t size) {
  static const int kTypes[] = {1, 2, 5, 6};
  transport::CaptureDecoder decoder(kTypes[data[0] % 4]);
  for (size_t i = 1; i < size; ++i) {
    transport::CaptureStep step = decoder.Feed(data[i]);
    if (step.reply != nullptr && (step.reply_length == 0 || step.reply_length > 5)) Fail("a reply of a bad length");
    if (step.has_record && step.record.pen != 0 && step.record.pen != 1) Fail("a pen state other than 0 or 1");
  }
}

void ScanSplit(const uint8_t* data, size_t size) {
  const std::string all(reinterpret_cast<const char*>(data), size);
  const size_t cut = all.find('\n');
  const std::string format = all.substr(0, cut).c_str();
  const std::string input = cut == std::string::npos ? "" : std::string(all.substr(cut + 1).c_str());
  struct Guarded {
    char before[16];
    char buffer[32];
    char after[16];
  } g;
  std::memset(&g, 'G', sizeof g);
  int32_t values[4] = {};
  ScanTarget ints[4] = {ScanTarget::Int(&values[0]), ScanTarget::Int(&values[1]), ScanTarget::Int(&values[2]),
                        ScanTarget::Int(&values[3])};
  SafeScan(input.c_str(), format.c_str(), ints, 4);
  ScanTarget bytes = ScanTarget::Bytes(g.buffer, sizeof g.buffer);
  SafeScan(input.c_str(), format.c_str(), &bytes, 1);
  for (char c : g.before) {
    if (c != 'G') Fail("written before the buffer");
  }
  for (char c : g.after) {
    if (c != 'G') Fail("written past the buffer");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  FeedDecoder(data, size);
  ScanSplit(data, size);
  return 0;
}
