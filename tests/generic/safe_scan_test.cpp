// The checked scanner: what it scans like C's sscanf, and the formats from
// outside that it refuses or bounds instead of writing past a target.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "generic/safe_scan.h"

namespace {

// Fields a to d are the expected contents of the four targets after the scan. A target that
// receives no value must keep its initial 0, so a 0 in a row may mean "not assigned" as well as
// "scanned as 0".
struct IntCase {
  const char* input;
  const char* format;
  int count;
  int32_t a, b, c, d;
};

TEST(SafeScan, IntegersLikeC) {
  // The row with %x and %i shows how the base is chosen: %x reads hex with or without the prefix
  // (ff is 255, 0x1A is 26), while %i goes by the prefix, so 017 is octal 15 and 0x10 is 16.
  const IntCase cases[] = {
      {"100,200,300,400", "%d,%d,%d,%d", 4, 100, 200, 300, 400},
      {"  -7  +8", "%d %d", 2, -7, 8, 0, 0},
      {"OK 12;34", "OK %d;%d", 2, 12, 34, 0, 0},
      {"OK 12:34", "OK %d;%d", 1, 12, 0, 0, 0},       // a literal that does not match stops the scan
      {"ff 0x1A 017 0x10", "%x %x %i %i", 4, 255, 26, 15, 16},
      {"12345", "%2d%3d", 2, 12, 345, 0, 0},         // widths
      {"1 2 3", "%d %*d %d", 2, 1, 3, 0, 0},         // %* assigns nothing
      {"50%", "%d%%", 1, 50, 0, 0, 0},
      {"-1", "%u", 1, -1, 0, 0, 0},                  // the 32-bit pattern of -1
      {"99999999999", "%d", 1, INT32_MAX, 0, 0, 0},  // saturates
      {"-99999999999", "%ld", 1, INT32_MIN, 0, 0, 0},
      {"x", "%d", 0, 0, 0, 0, 0},
      {"", "%d", 0, 0, 0, 0, 0},
      {"7", "%d,%d", 1, 7, 0, 0, 0},
  };
  for (const IntCase& c : cases) {
    int32_t v[4] = {};
    // All four targets are passed for every row, also where the format has a single conversion:
    // spare targets are no reason to refuse a format.
    ScanTarget t[4] = {ScanTarget::Int(&v[0]), ScanTarget::Int(&v[1]), ScanTarget::Int(&v[2]), ScanTarget::Int(&v[3])};
    ScanStatus status;
    EXPECT_EQ(SafeScan(c.input, c.format, t, 4, &status), c.count) << c.input << " / " << c.format;
    // A low count alone is no refusal. "x" against "%d" returns 0 because the input does not
    // match, and refused must stay false.
    EXPECT_FALSE(status.refused) << c.format;
    EXPECT_EQ(v[0], c.a) << c.format;
    EXPECT_EQ(v[1], c.b) << c.format;
    EXPECT_EQ(v[2], c.c) << c.format;
    EXPECT_EQ(v[3], c.d) << c.format;
  }
}

struct TextCase {
  const char* input;
  const char* format;
  // Size told to the scanner, terminator included: 4 leaves room for "HP7". It has to stay below
  // the 64 bytes of the test's buffer, because the byte at this index is read afterwards.
  std::size_t capacity;
  int count;
  const char* text;  // what the buffer holds (terminated)
};

TEST(SafeScan, TextsAreBoundedToTheirBuffer) {
  const TextCase cases[] = {
      {"HP7475A rest", "%s", 32, 1, "HP7475A"},
      {"HP7475A rest", "%s", 4, 1, "HP7"},                 // no width: bounded to the buffer
      {"HP7475A rest", "%80s", 4, 1, "HP7"},               // wider than the buffer
      {"HP7475A rest", "%3s", 32, 1, "HP7"},
      {"ID:abc,def", "ID:%[^,]", 32, 1, "abc"},
      {"ID:abc,def", "ID:%[a-c]", 32, 1, "abc"},
      {"]]x", "%[]]", 32, 1, "]]"},
      {"ID:abc,def", "ID:%[^,]", 2, 1, "a"},
      {"   ", "%s", 8, 0, ""},
  };
  for (const TextCase& c : cases) {
    char buffer[64];
    std::memset(buffer, 'Z', sizeof buffer);
    // "   " with %s stores nothing, so the buffer must already be an empty string; otherwise the
    // string comparison would run through the Z fill and off the end.
    buffer[0] = '\0';
    ScanTarget t = ScanTarget::Bytes(buffer, c.capacity);
    ScanStatus status;
    EXPECT_EQ(SafeScan(c.input, c.format, &t, 1, &status), c.count) << c.format;
    EXPECT_FALSE(status.refused) << c.format;
    EXPECT_STREQ(buffer, c.text) << c.format;
    // With capacity 4 the text and its terminator may fill indices 0 to 3, and index 4 must still
    // hold the fill.
    EXPECT_EQ(buffer[c.capacity], 'Z') << c.format << ": written past the buffer";
  }
}

TEST(SafeScan, OtherValuesIntoABuffer) {
  char buffer[16] = {};
  ScanTarget t = ScanTarget::Bytes(buffer, sizeof buffer);
  EXPECT_EQ(SafeScan("2.5e1", "%lf", &t, 1), 1);
  double d = 0;
  // A char array need not be aligned for a double, so the value is copied out instead of read
  // through a cast pointer. 25.0 and -0.75 are exact in binary, which permits the equality checks.
  std::memcpy(&d, buffer, sizeof d);
  EXPECT_EQ(d, 25.0);
  EXPECT_EQ(SafeScan("-0.75", "%f", &t, 1), 1);
  float f = 0;
  std::memcpy(&f, buffer, sizeof f);
  EXPECT_EQ(f, -0.75f);
  EXPECT_EQ(SafeScan("1e999", "%f", &t, 1), 1);  // beyond float: an infinity
  std::memcpy(&f, buffer, sizeof f);
  EXPECT_TRUE(f > 3e38f);
  EXPECT_EQ(SafeScan("E42", "E%d", &t, 1), 1);
  int32_t i = 0;
  std::memcpy(&i, buffer, sizeof i);
  EXPECT_EQ(i, 42);
  // Refilled so that the fourth byte reveals whether %3c wrote anything after its three
  // characters.
  std::memset(buffer, 'Z', sizeof buffer);
  EXPECT_EQ(SafeScan("abcdef", "%3c", &t, 1), 1);
  EXPECT_EQ(std::string(buffer, 4), "abcZ");  // %c stores no terminator
  EXPECT_EQ(SafeScan("ab", "%3c", &t, 1), 0);  // too few characters
}

struct RefusedCase {
  const char* format;
  ScanTargetKind kind;
  std::size_t capacity;
};

TEST(SafeScan, RefusedFormatsWriteNothing) {
  const RefusedCase cases[] = {
      {"%d%n", ScanTargetKind::Int32, 4},
      {"%p", ScanTargetKind::Buffer, 16},
      {"%s", ScanTargetKind::Int32, 4},          // a text into an integer
      {"%f", ScanTargetKind::Int32, 4},
      {"%lf", ScanTargetKind::Buffer, 4},       // a double into four bytes
      {"%hd", ScanTargetKind::Int32, 4},
      {"%lld", ScanTargetKind::Int32, 4},
      {"%ls", ScanTargetKind::Buffer, 16},
      {"%d %d", ScanTargetKind::Int32, 4},      // more conversions than targets
      {"%[abc", ScanTargetKind::Buffer, 16},    // unterminated set
      {"%q", ScanTargetKind::Buffer, 16},
      {"%0d", ScanTargetKind::Int32, 4},
      {"%5", ScanTargetKind::Int32, 4},
  };
  for (const RefusedCase& c : cases) {
    char buffer[16];
    std::memset(buffer, 'Z', sizeof buffer);
    // The target is built from its fields, so Int32 rows can point at the same byte buffer as the
    // Buffer rows and one check of the fill covers both kinds.
    ScanTarget t{c.kind, buffer, c.capacity};
    ScanStatus status;
    // The input would satisfy the leading %d of "%d%n" and "%d %d". Count 0 and an untouched first
    // byte therefore show that a fault later in the format also keeps the earlier conversion from
    // storing its 12.
    EXPECT_EQ(SafeScan("12 34 5.5 abc", c.format, &t, 1, &status), 0) << c.format;
    EXPECT_TRUE(status.refused) << c.format;
    EXPECT_NE(status.fault, nullptr) << c.format;
    EXPECT_EQ(buffer[0], 'Z') << c.format;
    EXPECT_FALSE(CheckScanFormat(c.format, &t, 1)) << c.format;
  }
}

}  // namespace
