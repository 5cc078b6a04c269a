// --output's capture of the channel's stream: every byte reaches the file
// in order, whether strings fill its buffer exactly, cross it or are larger
// than it, and the abort point stops the job at its byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pipeline/output_capture.h"
#include "support/e2e_process.h"
#include "transport/abort_flag.h"
#include "transport/output_channel.h"

namespace {

// Sends each string through the channel into a capture of `path`; true
// when the capture committed.
bool SendThroughCapture(const std::string& path, const std::vector<std::string>& strings, long long abort_at,
                        std::string* error) {
  OutputCapture capture;
  if (!capture.Open(path, error)) return false;
  capture.Install();
  capture.SetAbortPoint(abort_at);
  for (const std::string& s : strings) bsendstr(s.data(), static_cast<int32_t>(s.size()));
  TsSetPort(nullptr, 0);
  return capture.Commit(error);
}

TEST(OutputCapture, EveryByteArrivesInOrderAcrossTheBuffer) {
  // The buffer holds 16 KiB: strings that fill it exactly, cross it, and
  // one larger than it.
  const std::vector<std::vector<std::size_t>> cases = {
      {16384, 1}, {16000, 1000, 15768, 5}, {3, 40000, 2}, {1039, 1039, 1039, 20000, 1}};
  for (const auto& sizes : cases) {
    TempDir dir;
    std::vector<std::string> strings;
    std::string all;
    for (std::size_t k = 0; k < sizes.size(); ++k) {
      std::string s(sizes[k], static_cast<char>('a' + k));
      for (std::size_t i = 0; i < s.size(); i += 97) s[i] = static_cast<char>('0' + i % 10);
      strings.push_back(s);
      all += s;
    }
    std::string error;
    SetAbort(0);
    ASSERT_TRUE(SendThroughCapture(dir / "out", strings, -1, &error)) << error;
    EXPECT_EQ(ReadWholeFile(dir / "out"), all) << sizes.size();
  }
}

TEST(OutputCapture, TheAbortPointSetsTheFlagAtItsByte) {
  TempDir dir;
  std::string error;
  SetAbort(0);
  OutputCapture capture;
  ASSERT_TRUE(capture.Open(dir / "out", &error)) << error;
  capture.Install();
  capture.SetAbortPoint(20000);
  bsendstr(std::string(19999, 'x').data(), 19999);
  EXPECT_EQ(GetAbortFlag(), 0);
  bsendstr("y", 1);
  EXPECT_NE(GetAbortFlag(), 0);
  EXPECT_EQ(capture.bytes(), 20000);
  TsSetPort(nullptr, 0);
  capture.Discard();
  SetAbort(0);
}

}  // namespace
