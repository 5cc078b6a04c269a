// Plain decimals read the quick way give exactly strtod's double; every
// other text is left to strtod.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "pipeline/design_decimal.h"

namespace {

bool SameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ReadPlainDecimal, AgreesWithStrtodBitForBit) {
  const char* const texts[] = {"0",     "-0",    "1",        "12.345",  "-67.890", "0.1",
                               ".5",    "5.",    "-.25",     "000123.4500", "0.000000000000000001",
                               "999999999999999", "0.3", "1234567.891011",
                               "-0.000", "9007199.25474099", "9007199254740991"};
  for (const char* t : texts) {
    double quick = 42;
    ASSERT_TRUE(ReadPlainDecimal(t, std::strlen(t), &quick)) << t;
    EXPECT_TRUE(SameDouble(quick, std::strtod(t, nullptr))) << t;
  }
  // Random design coordinates of up to 15 digits with up to 9 decimals.
  std::mt19937_64 random(24);
  for (int i = 0; i < 200000; ++i) {
    int digits = 1 + static_cast<int>(random() % 15);
    int decimals = static_cast<int>(random() % 10);
    std::string t = random() % 2 ? "-" : "";
    for (int d = 0; d < digits; ++d) {
      if (d == digits - decimals && decimals > 0) t += d == 0 ? "0." : ".";
      t += static_cast<char>('0' + random() % 10);
    }
    double quick = 0;
    ASSERT_TRUE(ReadPlainDecimal(t.data(), t.size(), &quick)) << t;
    ASSERT_TRUE(SameDouble(quick, std::strtod(t.c_str(), nullptr))) << t;
  }
}

TEST(ReadPlainDecimal, LeavesEverythingElseToStrtod) {
  const char* const texts[] = {"",        "-",      ".",        "+1",     "1e3",   "0x10", "inf",
                               "nan",     "1.2.3",  "1,5",      "--1",    "1-",    " 1",
                               "9007199254740992",            // 2^53: past the integers that are all doubles
                               "00000000000000000001",        // twenty digits
                               "0.0000000000000000000001",    // 22 decimals, but 23 digits
                               "0.12345678901234567890123"};  // 23 decimals
  for (const char* t : texts) {
    double value = 42;
    EXPECT_FALSE(ReadPlainDecimal(t, std::strlen(t), &value)) << t;
    EXPECT_EQ(value, 42) << t;
  }
}

}  // namespace
