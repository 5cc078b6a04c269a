// Expanding templates and sending them, with the variables they refer to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "generic/format_command.h"
#include "generic/generic_config.h"
#include "generic/read_generic_setup.h"
#include "generic/variable_table.h"
#include "support/config_bench.h"

namespace {

const char* kVariables =
    "[MoveControl]\nVariables=12\n"
    "V1=One,u,0,100,V1=%d;\nV3=Three,u,0,100,V3=%d;\nV11=Eleven,u,0,100,V11=%d;\nV12=Twelve,u,0,100,V12=%d;\n";

struct Case {
  const char* setup;  // [Setup] lines
  const char* templ;
  std::vector<double> values;
  std::string sent;
};

void RunCases(const Case* cases, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const Case& c = cases[i];
    ConfigBench bench(std::string(c.setup) + "[Generic]\nTerm=;\\n\n" + kVariables);
    ReadGenericSetup(JobWithColumn(0), 0);
    for (int k = 0; k < 12; ++k) Variables()->entry[k].value = 10 + k;
    FormatCommand(c.templ, c.values.data(), static_cast<int>(c.values.size()));
    EXPECT_EQ(bench.Take(), c.sent) << c.setup << c.templ;
  }
}

TEST(FormatCommand, ScalingAndExpansion) {
  const Case cases[] = {
      {"", "PD%.0lf,%.0lf", {1500, -20}, "PD1500,-20;\n"},
      {"", "X%.3lf", {2540}, "X2.540;\n"},
      {"Divisor=40\n", "X%.3lf,%.0lf", {400, 80}, "X10.000,2;\n"},
      {"Divisor=1\n", "X%.3lf", {2540}, "X2540.000;\n"},
      {"", "%.2*0.5*lf", {10}, "5.00;\n"},
      {"", "PA%d,%d", {12.7, -3.9}, "PA12,-3;\n"},  // no "." : unscaled; %d takes the whole part
      {"", "", {1}, ""},
      {"", "PU", {}, "PU;\n"},
      {"", "%.0lf", {1e20}, "100000000000000000000;\n"},
  };
  RunCases(cases, std::size(cases));
}

TEST(FormatCommand, VariableReferencesAfterTheLastValue) {
  struct RefCase {
    const char* setup;
    const char* templ;
    std::string sent;
  } refs[] = {
      {"", "PD%.0lf;%3%1", "PD5;;\nV3=12;;\nV1=10;;\n"},
      {"", "PD%.0lf;%11%12%0%-1", "PD5;;\nV11=20;;\n"},  // 12 and others are skipped
      {"Divisor=1\n", "PD%.0lf;%3", "PD5;;\n"},          // no references with Divisor 1
      {"", "PD%.0lf;", "PD5;;\n"},
  };
  for (const RefCase& c : refs) {
    ConfigBench bench(std::string(c.setup) + "[Generic]\nTerm=;\\n\n" + kVariables);
    ReadGenericSetup(JobWithColumn(0), 0);
    for (int k = 0; k < 12; ++k) Variables()->entry[k].value = 10 + k;
    FormatCommand(c.templ, {5.0});
    EXPECT_EQ(bench.Take(), c.sent) << c.setup << c.templ;
  }
}

// A router's feed reference after the last coordinate is no fault: the
// move is sent as the formatter writes the whole template, quietly, and
// the variable's command follows. Other faults after the last value are
// still reported.
TEST(FormatCommand, FeedReferencesAfterTheLastValueAreQuiet) {
  struct QuietCase {
    const char* templ;
    std::vector<double> values;
    std::string sent;
    bool debug_line;
  } cases[] = {
      {"G1 X%.4lf Y%.4lf %1~", {12500, -300}, "G1 X1.2500 Y-0.0300 V1=10;;\n", false},
      {"G2 X%.4lf Y%.4lf I%.4lf J%.4lf %1~", {1, 2, 3, 4}, "G2 X0.0001 Y0.0002 I0.0003 J0.0004 V1=10;;\n", false},
      // A Z move passes two values; its template uses one before the reference.
      {"G1 Z%.4lf %3~", {-3150, 0}, "G1 Z-0.3150 V3=12;;\n", false},
      {"G1 X%.4lf %1~", {1, 2, 3}, "G1 X0.0001 V1=10;;\n", false},
      {"PD%.0lf;%3%1", {5}, "PD5;;\nV3=12;;\nV1=10;;\n", false},
      {"PD%.0lf;%11X %% %1", {5}, "PD5; % ;\nV11=20;;\nV1=10;;\n", false},
      {"PD%.0lf;%1~%q", {5}, "PD5;~q;\nV1=10;;\n", true},     // "%q" is a fault of its own
      {"PD%.0lf;%12~", {5}, "PD5;", true},                // no variable 12
      {"PD%d;%1~", {5}, "PD5;V1=10;;\n", true},           // a number for %d: converted, reported
  };
  for (const QuietCase& c : cases) {
    for (int round = 0; round < 2; ++round) {  // prepared, then found again
      ConfigBench bench(std::string("[Generic]\nTerm=;\\n\n") + kVariables);
      ReadGenericSetup(JobWithColumn(0), 0);
      for (int k = 0; k < 12; ++k) Variables()->entry[k].value = 10 + k;
      setenv("TESOUT_DEBUG", "1", 1);
      testing::internal::CaptureStderr();
      FormatCommand(c.templ, c.values.data(), static_cast<int>(c.values.size()));
      std::string debug = testing::internal::GetCapturedStderr();
      unsetenv("TESOUT_DEBUG");
      EXPECT_EQ(bench.Take(), c.sent) << c.templ;
      EXPECT_EQ(debug.find("SafeFormat:") != std::string::npos, c.debug_line) << c.templ << ": " << debug;
    }
  }
}

TEST(FormatCommand, TextValueIsNeverScaled) {
  ConfigBench bench("[Generic]\nTerm=\\n\n");
  ReadGenericSetup(JobWithColumn(0), 0);
  FormatCommandText("IN;DF \"%.3s\"", "C:/job.plt");
  EXPECT_EQ(bench.Take(), "IN;DF \"C:/\"\n");
  FormatCommandText("IN %5.1lf", "x");  // a text for a number conversion: nothing for it
  EXPECT_EQ(bench.Take(), "IN \n");
}

TEST(FormatCommand, CaptureModeWritesTheTemplateAndSendsNothing) {
  ConfigBench bench("[Generic]\nTerm=;\\n\n" + std::string(kVariables));
  ReadGenericSetup(JobWithColumn(0), 0);
  char text[82];
  std::strcpy(text, "PD%.0lf,%.0lf;%3");
  SetCaptureMode(true);
  EXPECT_EQ(FormatCommand(text, sizeof text, {500, -200}), 1);
  EXPECT_EQ(FormatCommand("PU%.0lf", {1.0}), 0);  // no room to write: nothing
  SetCaptureMode(false);
  EXPECT_STREQ(text, "PD500,-200;");
  EXPECT_EQ(bench.Take(), "");
  // A long expansion is cut to the text's room.
  char small[8];
  std::strcpy(small, "%07.0lf");
  SetCaptureMode(true);
  FormatCommand(small, sizeof small, {123456789.0});
  SetCaptureMode(false);
  EXPECT_STREQ(small, "1234567");
  // Capture mode off: sent again.
  std::strcpy(text, "PU%.0lf");
  FormatCommand(text, sizeof text, {7.0});
  EXPECT_EQ(bench.Take(), "PU7;\n");
}

TEST(FormatCommand, VariableCommands) {
  ConfigBench bench("[Generic]\nTerm=\\n\n");
  ReadGenericSetup(JobWithColumn(0), 0);
  struct VarCase {
    const char* command;
    int value;
    std::string sent;
  } cases[] = {
      {"VS%d;", 25, "VS25;\n"},
      {"VS%u;", -1, "VS4294967295;\n"},
      {"!FR%.3f", 2540, "!FR2.540\n"},
      {"!FR%.0f", 27, "!FR3\n"},      // a digit other than 1-6 counts as 1: 2.7
      {"!FR%.9f", 25, "!FR2.500000000\n"},
      {"PLAIN", 25, "PLAIN\n"},
      {"", 25, ""},
      {"%5d|", 25, "   25|\n"},     // another conversion: the value as an integer
      {"%5.2f|", 25, "25.00|\n"},
      {"%s|%n", 25, "|\n"},         // conversions that cannot take it: nothing for them
      {"%", 25, ""},                // expands to nothing: an empty text is not sent
      {"A%.", 25, "A\n"},
  };
  for (const VarCase& c : cases) {
    SendVariableCommand(c.command, c.value);
    EXPECT_EQ(bench.Take(), c.sent) << c.command;
  }
  SendVariableCommand(nullptr, 1);
  EXPECT_EQ(bench.Take(), "");
}

// A template is prepared once and found again by its text: a text changed
// in place, a new "Divisor", another number of values, and more templates
// than are kept each give the expansion of what the template is now.
TEST(FormatCommand, ChangedTemplatesArePreparedAnew) {
  struct Step {
    const char* setup;  // [Setup] lines read before the step
    const char* templ;  // written into the same buffer
    std::vector<double> values;
    std::string sent;
  } steps[] = {
      {"", "PD%.0lf,%.0lf", {1500, -20}, "PD1500,-20;\n"},
      {"", "PD%.1lf,%.0lf", {1500, -20}, "PD150.0,-20;\n"},
      {"", "PD%.1lf,%.0lf", {1500}, "PD150.0,;\n"},
      {"Divisor=10\n", "PD%.1lf,%.0lf", {1500, -20}, "PD150.0,-2;\n"},
      {"", "X%.2*0.5*lf", {10}, "X5.00;\n"},
      {"", "X%.2*0.25*lf", {10}, "X2.50;\n"},
      {"", "PD%.0lf,%.0lf", {1500, -20}, "PD1500,-20;\n"},
  };
  char templ[64];
  for (const Step& step : steps) {
    ConfigBench bench(std::string(step.setup) + "[Generic]\nTerm=;\\n\n");
    ReadGenericSetup(JobWithColumn(0), 0);
    std::strcpy(templ, step.templ);
    FormatCommand(templ, step.values.data(), static_cast<int>(step.values.size()));
    EXPECT_EQ(bench.Take(), step.sent) << step.setup << step.templ;
  }
  ConfigBench bench("[Generic]\nTerm=;\\n\n");
  ReadGenericSetup(JobWithColumn(0), 0);
  for (int round = 0; round < 2; ++round) {
    for (int k = 0; k < 12; ++k) {
      std::string t = "T" + std::to_string(k) + "X%.0lf";
      FormatCommand(t.c_str(), {10.0 * k});
      EXPECT_EQ(bench.Take(), "T" + std::to_string(k) + "X" + std::to_string(10 * k) + ";\n");
    }
  }
}

TEST(FormatCommand, HostileTemplatesStayDefined) {
  ConfigBench bench("[Generic]\nTerm=\\n\n" + std::string(kVariables));
  ReadGenericSetup(JobWithColumn(0), 0);
  std::string big(5000, 'x');
  struct HostileCase {
    std::string templ;
    std::string sent;
  } cases[] = {
      {"%s%s", ""},  // nothing left to send
      {"%n%n%n", ""},
      {"%*d%*.*f", ""},
      {"%d%d%d%d%d%d", "1\n"},
      {"%", ""},
      {"%%", "%\n"},
      {"%99999999999999999999d", std::string(999, ' ') + "\n"},
      {"%1000d", std::string(999, ' ') + "\n"},
      {big, std::string(999, 'x') + "\n"},
      {"%.999f", std::string("1.") + std::string(997, '0') + "\n"},
  };
  for (const HostileCase& c : cases) {
    FormatCommand(c.templ.c_str(), {1.0});
    EXPECT_EQ(bench.Take(), c.sent) << c.templ.substr(0, 40);
  }
}

}  // namespace
