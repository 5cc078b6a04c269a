// The scaling rule, through TemplateScale and ApplyScalingRule.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "generic/read_generic_setup.h"
#include "generic/template_scale.h"

namespace {

// Sets a divisor, then checks the factor TemplateScale returns for each value and the text
// ApplyScalingRule leaves in its buffer. The divisor sits in the shared Settings(), so the fixture
// saves it before each test and puts it back afterwards.
class TemplateScaleTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = Settings().divisor; }
  void TearDown() override { Settings().divisor = saved_; }
  int saved_ = 0;
};

// With Divisor 0 the digit after the "." gives a power of ten, so "%.3lf" scales by 0.001, while a
// 7 falls back to 1. Divisor 40 gives 1/40 whatever the digit, but a factor between stars wins
// over it.
TEST_F(TemplateScaleTest, FactorsOfTheRule) {
  struct Case {
    int divisor;
    const char* templ;
    int count;
    double factors[3];
    const char* rewritten;  // the template after star texts are cut
  } cases[] = {
      {0, "PD%.0lf,%.0lf;", 2, {1, 1}, "PD%.0lf,%.0lf;"},
      {0, "%.3lf", 1, {0.001}, "%.3lf"},
      {0, "X%.1lfY%.6lf", 2, {0.1, 1e-6}, "X%.1lfY%.6lf"},
      {0, "%.7lf", 1, {1}, "%.7lf"},
      {40, "%.3lf,%.0lf", 2, {1.0 / 40, 1.0 / 40}, "%.3lf,%.0lf"},
      {1, "%.3lf", 1, {1}, "%.3lf"},
      {1, "%.2*0.5*lf", 1, {1}, "%.2*0.5*lf"},  // Divisor 1: nothing searched or cut
      {0, "%.2*0.5*lf", 1, {0.5}, "%.2lf"},
      {40, "%.2*0.0254*lf", 1, {0.0254}, "%.2lf"},
      {0, "%.2*0.5lf", 1, {0.5}, "%.2*0.5lf"},    // one star: factor, nothing cut
      {0, "PA%d,%d;", 2, {1, 1}, "PA%d,%d;"},      // no "." after the conversions
      {0, "%d then %.2f", 2, {0.01, 1}, "%d then %.2f"},  // the "." may lie beyond the conversion
      {0, "%.3lf", 3, {0.001, 1, 1}, "%.3lf"},    // values without a "%" left
      {0, "no conversions", 2, {1, 1}, "no conversions"},
  };
  for (const Case& c : cases) {
    Settings().divisor = c.divisor;
    for (int k = 0; k < c.count; ++k) {
      EXPECT_DOUBLE_EQ(TemplateScale(c.templ, c.count, k), c.factors[k]) << c.templ << " value " << k;
    }
    // ApplyScalingRule edits its argument in place, so it gets a writable copy and not the
    // literal.
    char copy[100];
    std::strcpy(copy, c.templ);
    double factors[kMostTemplateValues];
    ApplyScalingRule(copy, c.count, factors);
    EXPECT_STREQ(copy, c.rewritten) << c.templ;
  }
}

TEST_F(TemplateScaleTest, OneForEmptyAndOutOfRange) {
  Settings().divisor = 0;
  EXPECT_EQ(TemplateScale("", 2, 0), 1.0);
  EXPECT_EQ(TemplateScale(nullptr, 2, 0), 1.0);
  EXPECT_EQ(TemplateScale("%.3lf", 1, 1), 1.0);
  EXPECT_EQ(TemplateScale("%.3lf", 1, -1), 1.0);
  std::string huge(5000, '%');
  huge += ".3";
  EXPECT_EQ(TemplateScale(huge.c_str(), 2, 0), 1.0);  // the "." lies beyond the 999 characters read
}

TEST_F(TemplateScaleTest, StopPositionForVariableReferences) {
  Settings().divisor = 0;
  char t[] = "PD%.0lf,%.0lf;%3%5";
  double f[kMostTemplateValues];
  // The stop is 9, one past the "%" of the second value, so a later search from there meets %3 and
  // %5 but no value conversion.
  std::size_t stop = ApplyScalingRule(t, 2, f);
  EXPECT_STREQ(t + stop, ".0lf;%3%5");
}

}  // namespace
