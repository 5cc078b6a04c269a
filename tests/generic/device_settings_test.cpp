// The device's shared numeric settings: one reader of [Setup] "page" and of
// "MaxVector"/"MaxUpVector", and every user agreeing with it.
#include <gtest/gtest.h>

#include <string>

#include "generic/default_handlers.h"
#include "tesout/job_record.h"
#include "generic/device_settings.h"
#include "generic/plot_resolution.h"
#include "generic/read_generic_setup.h"
#include "base/setting_numbers.h"
#include "generic/transform.h"
#include "support/config_bench.h"

namespace {

// Tables of texts and expected numbers check the setting readers from the bottom up: single
// integers, comma lists, the page text, and the limits derived from the two vector lengths. The
// last test then writes a whole ini through ConfigBench and has the pen data block, the job
// settings and the transform read it in turn. Their results must match the table or the limits
// computed from the loaded settings, so a consumer that reads the ini in its own way would be
// noticed.
struct NumberCase {
  const char* text;
  int32_t value;
};

// Reading is decimal and stops at the first character that is not a digit, so "0x10" gives 0.
// Leading blanks and a sign are accepted, and a text without a number gives 0.
TEST(SettingNumbers, LeadingIntegerReadsAsAtolWithinThirtyTwoBits) {
  const NumberCase cases[] = {
      {"4000", 4000},          {"  -12abc", -12},         {"+7", 7},           {"", 0},
      {"x12", 0},              {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
      {"12,34", 12},           {"0x10", 0},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(LeadingInteger(c.text), c.value) << c.text;
  EXPECT_EQ(LeadingInteger(nullptr), 0);
}

TEST(SettingNumbers, ListsStopAtTheFirstTextThatDoesNotFit) {
  struct Case {
    const char* text;
    int count;
    // The number of values stored, which may be smaller than the count asked for.
    int read;
    int32_t values[4];  // -7: left as it was
  } cases[] = {
      {"1,2,3,4", 4, 4, {1, 2, 3, 4}},
      {"1,2,3,4", 2, 2, {1, 2, -7, -7}},
      {"1,,3", 4, 1, {1, -7, -7, -7}},
      {"1, -2,+3", 4, 3, {1, -2, 3, -7}},
      {"1;2", 4, 1, {1, -7, -7, -7}},
      {"", 4, 0, {-7, -7, -7, -7}},
  };
  for (const Case& c : cases) {
    // Refilled for each case, so a slot that was not written still shows -7. In "1,,3" the empty
    // field ends the list, and the 3 does not move up into the second slot.
    int32_t values[4] = {-7, -7, -7, -7};
    EXPECT_EQ(ScanSettingNumbers(c.text, values, c.count), c.read) << c.text;
    // All four slots are compared even when fewer were asked for, which catches a write past the
    // count.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(values[i], c.values[i]) << c.text << " field " << i;
  }
}

struct PageCase {
  const char* text;
  int fields;
  int32_t length, width, resolution;
  bool clean = true;
};

TEST(SettingNumbers, PageTextIsLengthWidthResolution) {
  const PageCase cases[] = {
      {"24000,12000,1016", 3, 24000, 12000, 1016},
      {" 24000, 12000, 1016", 3, 24000, 12000, 1016},  // blanks before each number
      {"24000 ,12000,1016\r", 3, 24000, 12000, 1016},  // and after it
      {"1000,2000", 2, 1000, 2000, 0},                  // the rest left out
      {"", 0, 0, 0, 0},
      {"abc", 0, 0, 0, 0, false},
      {"16500,11700,2147483647", 3, 16500, 11700, 2147483647},
      {"16500,11700,99999999999", 3, 16500, 11700, 2147483647},  // saturated
      {"1,2,3,4", 3, 1, 2, 3, false},
      // Only whole numbers: atol read these as a resolution of 1 and a length of 24000.
      {"24000,600000,1.016e3", 2, 24000, 600000, 0, false},
      {"24000.9,600000,1016", 0, 0, 0, 0, false},
      {"24000,600000,1016x", 2, 24000, 600000, 0, false},
      {"24000,,1016", 1, 24000, 0, 0, false},
      {"24000,12000,", 2, 24000, 12000, 0, false},
  };
  for (const PageCase& c : cases) {
    PageSetting p = ParsePageText(c.text);
    EXPECT_EQ(p.fields, c.fields) << c.text;
    EXPECT_EQ(p.clean, c.clean) << c.text;
    EXPECT_EQ(p.length, c.length) << c.text;
    EXPECT_EQ(p.width, c.width) << c.text;
    EXPECT_EQ(p.resolution, c.resolution) << c.text;
  }
}

struct LimitCase {
  // Zero stands for "not set" in both.
  int32_t maxVector, maxUpVector;
  int32_t cut, lifted, merge;
};

// One stored value, two documented uses: splitting treats "not set" as no
// limit, the pen-up buffer as "merge nothing".
TEST(VectorLimits, NotSetMeansNoSplitLimitAndNoMerging) {
  // The lifted limit is maxUpVector, or maxVector when that is 0; cut looks at maxVector alone.
  // With 0 and 8000, cut becomes the largest 32-bit value while lifted and merge are both 8000.
  const LimitCase cases[] = {
      {0, 0, 2147483647, 2147483647, 0},
      {4000, 0, 4000, 4000, 4000},
      {4000, 8000, 4000, 8000, 8000},
      {0, 8000, 2147483647, 8000, 8000},
  };
  for (const LimitCase& c : cases) {
    VectorLimits v{c.maxVector, c.maxUpVector};
    SplitLimitPair s = SplitLimits(v);
    EXPECT_EQ(s.cut, c.cut) << c.maxVector << "," << c.maxUpVector;
    EXPECT_EQ(s.lifted, c.lifted) << c.maxVector << "," << c.maxUpVector;
    EXPECT_EQ(PenUpMergeLimit(v), c.merge) << c.maxVector << "," << c.maxUpVector;
  }
}

struct ReaderCase {
  const char* page;
  int32_t length, width, resolution;  // what the pen data block gets
};

// The pen data block, the job's settings and the transform read the same
// device ini through the same readers.
TEST(DeviceSettingsReaders, PenDataJobAndTransformAgree) {
  // The two rows leave out one vector limit each, so the fallback to MaxVector and the unlimited
  // cut length are both carried through to the consumers.
  const ReaderCase cases[] = {
      {"page=48000,24000,1016\nMaxVector=4000\nMaxUpVector=0\n", 48000, 24000, 1016},
      {"page=30000,15000,2000\nMaxVector=0\nMaxUpVector=5000\n", 30000, 15000, 2000},
  };
  for (const ReaderCase& c : cases) {
    ConfigBench bench(c.page);
    PenDataBlock block{};
    DEV_DefLoadPenData(&block);
    EXPECT_EQ(block.page_length, c.length) << c.page;
    EXPECT_EQ(block.page_width, c.width) << c.page;
    EXPECT_EQ(block.resolution, c.resolution) << c.page;
    ReadGenericSetup(JobWithColumn(0), 0);
    EXPECT_EQ(Settings().pageLength, c.length) << c.page;
    EXPECT_EQ(Settings().pageWidth, c.width) << c.page;
    EXPECT_EQ(Settings().plotterResolution, c.resolution) << c.page;
    // Has to run before Transform() is compared, since this call brings the transform in line with
    // the bench's ini.
    SetPlotResol(c.resolution, 0, 0, 0);
    SplitLimitPair limits = SplitLimits(LoadedDeviceSettings().vectors);
    EXPECT_EQ(Transform().maxVector, limits.cut) << c.page;
    EXPECT_EQ(Transform().maxUpVector, limits.lifted) << c.page;
    // The job keeps the merging form of the limits and the transform the splitting form, so the
    // two may differ for one ini when a limit is not set.
    EXPECT_EQ(Settings().penUpMergeLimit, PenUpMergeLimit(LoadedDeviceSettings().vectors)) << c.page;
  }
}

}  // namespace
