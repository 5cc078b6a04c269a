// Reviewed golden files of the end-to-end tests, in tests/apps/golden/.
//
// To regenerate them after a deliberate change of the output, run the test
// program with TESOUT_UPDATE_GOLDEN=1, e.g.
//   TESOUT_UPDATE_GOLDEN=1 build/tests/test_apps --gtest_filter='Golden*'
// then read every changed file against its design before committing it.
#pragma once

#include <gtest/gtest.h>

#include <string>

std::string GoldenPath(const std::string& name);

// Success when actual equals the golden file byte for byte; otherwise the
// first differing line of each. With TESOUT_UPDATE_GOLDEN=1 the golden file
// is rewritten and the comparison succeeds.
::testing::AssertionResult MatchesGolden(const std::string& name, const std::string& actual);

// Success when actual equals expected; otherwise the first differing line.
::testing::AssertionResult SameBytes(const std::string& label, const std::string& expected, const std::string& actual);
