// The cut data record against its stored form in the device ini.
#include <gtest/gtest.h>

#include <cstring>

#include "setup/cut_data.h"
#include "generic/scan_ints.h"
#include "support/temp_base.h"

namespace {

// Checks that LoadCutData returns how many numbers it read, and that the record is either filled
// from them or set wholly to defaults. The tests put a cut line into the device ini, load it into
// a record filled with a pattern or zeros, and compare fields or whole records. ScanCommaInts is
// tested directly on short texts.
void ExpectDefaults(const CutData& r) {
  CutData d = DefaultCutData();
  EXPECT_EQ(std::memcmp(&r, &d, sizeof r), 0);
  EXPECT_EQ(r.copies, 1);
  EXPECT_EQ(r.stack_size, 1);
  EXPECT_EQ(r.smoothing, 369);
  EXPECT_EQ(r.cut_area, 372);
  EXPECT_EQ(r.fill_flags, 10);
}

TEST(CutData, TwentyThreeValuesLoadAndClearJog) {
  TempBase base(
      "[setup]\ncut=2,1,100,50,1000,2000,3,10,20,1,2,370,-373,1,5,1,7,0,9,1,11,0,4\n");
  CutData r;
  // The pattern makes sure that jog, which the 23 numbers do not include, is cleared by the load.
  std::memset(&r, 0x55, sizeof r);
  EXPECT_EQ(LoadCutData(&r), 23);
  EXPECT_EQ(r.tool, 2);
  EXPECT_EQ(r.mirror, 1);        // 16th stored number
  EXPECT_EQ(r.cut_by_colour, 7);
  EXPECT_EQ(r.reserved, 0);
  EXPECT_EQ(r.passes, 9);
  EXPECT_EQ(r.start_point, 4);   // 23rd stored number
  EXPECT_EQ(r.jog, 0);
  EXPECT_EQ(r.cut_area, -373);
}

TEST(CutData, FewerValuesGiveTheDefaults) {
  // 22 numbers are one too few. An empty or absent value gives -1, and "1,x" stops after one
  // number.
  struct Case {
    const char* ini;
    int result;
  } cases[] = {
      {"[setup]\ncut=2,1,100,50,1000,2000,3,10,20,1,2,370,373,1,5,1,7,0,9,1,11,0\n", 22},
      {"[setup]\ncut=\n", -1},
      {"[other]\nx=1\n", -1},
      {"[setup]\ncut=1,x\n", 1},
  };
  for (const Case& c : cases) {
    TempBase base(c.ini);
    CutData r;
    std::memset(&r, 0x55, sizeof r);
    EXPECT_EQ(LoadCutData(&r), c.result) << c.ini;
    ExpectDefaults(r);
  }
}

TEST(CutData, EveryWordSurvivesAStoreAndLoad) {
  TempBase base("[setup]\n");
  CutData r;
  int32_t* w = reinterpret_cast<int32_t*>(&r);
  // Makes the words differ, with each third one negative: -11, 22, 33, -44. A swapped or dropped
  // word then shows up in the comparison.
  for (int i = 0; i < 24; ++i) w[i] = (i + 1) * 11 * (i % 3 == 0 ? -1 : 1);
  r.cut_area = -374;
  ASSERT_NE(WriteCutData(&r), 0);
  CutData back;
  std::memset(&back, 0, sizeof back);
  EXPECT_EQ(LoadCutData(&back), 24);
  EXPECT_EQ(std::memcmp(&r, &back, sizeof r), 0);
  // The tool index stays the first number of the stored text.
  EXPECT_NE(base.ReadDeviceIni().find("cut=-11,22,33,"), std::string::npos);
}

TEST(ScanCommaInts, ReadsLikeTheStoredFormsWereRead) {
  // Scanning stops at the first thing that does not fit, so the blank before the comma in "1 ,2"
  // leaves one number. Blank text gives -1 but "x" gives 0, and a number that is too large becomes
  // INT32_MAX.
  struct Case {
    const char* text;
    int count;
    int32_t first;
  } cases[] = {
      {"1,2,3", 3, 1}, {" -4, 5", 2, -4}, {"+7", 1, 7}, {"", -1, 0}, {"   ", -1, 0},
      {"x", 0, 0},     {"1 ,2", 1, 1},   {"1,", 1, 1}, {"99999999999", 1, INT32_MAX},
  };
  for (const Case& c : cases) {
    int32_t v[3] = {0, 0, 0};
    EXPECT_EQ(ScanCommaInts(c.text, v, 3), c.count) << c.text;
    if (c.count > 0) {
      EXPECT_EQ(v[0], c.first) << c.text;
    }
  }
}

}  // namespace
