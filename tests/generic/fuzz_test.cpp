// A bounded random run of the fuzz properties (fixed seed, fixed count), so
// they hold in every build; clang builds also run the libFuzzer target.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "generic/read_generic_setup.h"
#include "support/config_bench.h"
#include "support/fuzz_input.h"
#include "transport/output_channel.h"

namespace {

// Random bytes with a bias towards format syntax, so conversions are common.
std::vector<uint8_t> RandomInput(std::mt19937& rng) {
  // Six percent signs among about fifty characters weight the draw towards starting a conversion;
  // the flags, digits, length modifiers and conversion letters then make it likely that what
  // follows one parses.
  static const char kSyntax[] = "%%%%%%-+ #0*.123456789hlLjzt diouxXcsfFeEgGaAnp~\\;,~";
  std::vector<uint8_t> bytes(rng() % 120);
  for (uint8_t& b : bytes) {
    unsigned r = rng();
    // About a third of the bytes are raw, so control and high bytes occur too. The `- 1` leaves
    // out the literal's terminator; a zero byte can come from the raw branch alone.
    b = r % 3 == 0 ? static_cast<uint8_t>(r >> 8) : static_cast<uint8_t>(kSyntax[(r >> 8) % (sizeof kSyntax - 1)]);
  }
  return bytes;
}

TEST(Fuzz, FormatterMatchesCPrintfOnRandomFormats) {
  std::mt19937 rng(20240501);
  const int kRuns = 1000000;
  // The counter runs on across calls, so the difference isolates this run.
  std::size_t before = FuzzComparisons();
  for (int i = 0; i < kRuns; ++i) {
    std::vector<uint8_t> input = RandomInput(rng);
    std::string failure;
    ASSERT_TRUE(FuzzFormatter(input.data(), input.size(), &failure)) << "iteration " << i << ": " << failure;
  }
  std::size_t compared = FuzzComparisons() - before;
  std::printf("compared with C printf: %zu of %d\n", compared, kRuns);
  // Guards against an empty success: if nearly all inputs were skipped before the comparison, the
  // loop above would still pass. More than 20000 of the million must have been compared.
  EXPECT_GT(compared, static_cast<std::size_t>(kRuns / 50));
}

std::size_t g_longest = 0;
// The port callback reads a block's length from its first two bytes, low byte first: 0x0F, 0x04
// gives 15 + 1024 = 1039, the limit checked below.
extern "C" void Measure(const void* block, intptr_t) {
  const unsigned char* b = static_cast<const unsigned char*>(block);
  std::size_t n = static_cast<std::size_t>(b[0] | (b[1] << 8));
  if (n > g_longest) g_longest = n;
}

TEST(Fuzz, CommandPathStaysInItsLimits) {
  ConfigBench bench("[MoveControl]\nVariables=12\n");
  ReadGenericSetup(JobWithColumn(0), 0);
  TsSetPort(Measure, 0);
  std::mt19937 rng(77);
  for (int i = 0; i < 50000; ++i) {
    std::vector<uint8_t> input = RandomInput(rng);
    std::string failure;
    ASSERT_TRUE(FuzzCommandPath(input.data(), input.size(), &failure)) << "iteration " << i << ": " << failure;
  }
  EXPECT_LE(g_longest, 1039u);
  // Zero would mean that no block reached the callback and the upper limit was never exercised.
  EXPECT_GT(g_longest, 0u);
}

}  // namespace
