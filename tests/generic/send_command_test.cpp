// Sending command lines: labels, line numbers, "~" markers and the Term;
// the normalisations the NC output manager uses to rebuild lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tesout/job.h"
#include "generic/command_lines.h"
#include "generic/generic_config.h"
#include "generic/read_generic_setup.h"
#include "generic/send_command.h"
#include "support/config_bench.h"
#include "transport/output_channel.h"
#include "transport/current_record.h"

namespace {

struct SendCase {
  const char* generic;  // [Generic] lines
  std::vector<const char*> commands;
  std::string sent;
};

TEST(SendCommand, LabelsMarkersAndTerm) {
  const SendCase cases[] = {
      {"Term=\\r\\n\n", {"SP1;~", "PA0,0;"}, "SP1;PA0,0;\r\n"},
      {"Term=\\r\\n\n", {"~X"}, "~X\r\n"},
      {"Term=\\r\\n\nPreLine=\"N%d \"\nPrelineStart=10\nPrelineIncrement=5\n", {"G1", "~G90", "G2", "G3"},
       "N10 G1\r\nG90\r\nN15 G2\r\nN20 G3\r\n"},
      {"PreLine=\"N%d \"\nPrelineStart=-4\n", {"A", "B"}, "N1 AN2 B"},
      {"PreLine=\"N%d \"\n", {"~A~", "B~"}, "AN1 B"},
      {"Term=;\n", {"", "PU"}, "PU;"},
      {"PreLine=\"%s%n \"\n", {"A"}, " A"},  // a hostile label template: defined, nothing read
  };
  for (const SendCase& c : cases) {
    ConfigBench bench(std::string("[Generic]\n") + c.generic);
    ReadGenericSetup(JobWithColumn(0), 0);
    for (const char* command : c.commands) SendCommand(command);
    EXPECT_EQ(bench.Take(), c.sent) << c.generic;
  }
}

void TES_API Stream(const char* data, size_t count, intptr_t value) {
  auto* pieces = reinterpret_cast<std::vector<std::string>*>(value);
  pieces->emplace_back(data, count);
}

// Into an output file and an output stream a label and its line go as one
// string; both get the bytes a send callback gets, also where label and
// line together are longer than a command may be.
TEST(SendCommand, AFileAndAStreamGetWhatACallbackGets) {
  const std::string long_command(kCommandLimit - 2, 'X');
  const SendCase cases[] = {
      {"Term=\\r\\n\nPreLine=\"N%d \"\nPrelineStart=10\nPrelineIncrement=5\n", {"G1", "~G90", "G2", "G3~"}, ""},
      {"Term=;\nPreLine=\"N%d \"\n", {long_command.c_str(), "A", long_command.c_str()}, ""},
      {"PreLine=LINE-NUMBER-%08d\n", {"B", "~C"}, ""},
      // A label that expands to a NUL byte (line 0 of "%c") is sent up to
      // it, as sendstr takes it, and its line still goes out.
      {"PreLine=%c\nPrelineStart=0\n", {"A", "B"}, ""},
  };
  for (const SendCase& c : cases) {
    ConfigBench bench(std::string("SkipFileDialog=2\n[Port Setup]\nPort=6\nPath=@BASE@\nFile Name=out\n"
                                  "Extension=plt\n[Generic]\n") + c.generic);
    ReadGenericSetup(JobWithColumn(0), 0);
    std::string through_callback;
    std::vector<std::string> pieces;
    for (int output = 0; output < 3; ++output) {
      if (output == 1) TesSetOutputStream(Stream, reinterpret_cast<intptr_t>(&pieces));
      if (output == 2) TsSetPort(nullptr, 0);
      CommandLines().line_counter = -1;  // numbered from the start again
      OutputJobRecord job{};
      ASSERT_EQ(StartPrinter(nullptr, 1, &job), 1);
      for (const char* command : c.commands) SendCommand(command);
      EndPrinter(nullptr);
      if (output == 0) through_callback = bench.Take();
    }
    std::string streamed;
    for (const std::string& piece : pieces) streamed += piece;
    EXPECT_EQ(streamed, through_callback) << c.generic;
    // A labelled line that fits comes in one piece.
    if (std::string(c.commands.front()) == "G1") {
      EXPECT_EQ(pieces.front(), "N10 G1\r\n");
    }
    if (std::string(c.generic).find("%c") != std::string::npos) {
      EXPECT_EQ(through_callback, std::string("A\x01" "B"));
    }
    std::FILE* f = std::fopen((bench.dir() + "/out.plt").c_str(), "rb");
    ASSERT_NE(f, nullptr) << c.generic;
    std::string in_file;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) in_file.append(buffer, n);
    std::fclose(f);
    EXPECT_FALSE(through_callback.empty()) << c.generic;
    EXPECT_EQ(in_file, through_callback) << c.generic;
  }
}

// The label template is parsed once; a PreLine changed in the loaded
// configuration labels the next line with the new text.
TEST(SendCommand, ChangedPreLineLabelsTheNextLine) {
  ConfigBench bench("[Generic]\nTerm=\\n\nPreLine=\"N%d \"\n");
  ReadGenericSetup(JobWithColumn(0), 0);
  const char* prelines[] = {"N%d ", "L%03d:", "N%d ", "%s", "", "N%d "};
  std::string expected;
  int number = 1;
  for (const char* preline : prelines) {
    std::strcpy(Generic()->PreLine, preline);
    SendCommand("G1");
    if (std::strcmp(preline, "%s") == 0) {
      ++number;  // a value of the wrong kind: the label is empty
    } else if (*preline != '\0') {
      char label[16];
      std::snprintf(label, sizeof label, preline, number++);
      expected += label;
    }
    expected += "G1\n";
  }
  EXPECT_EQ(bench.Take(), expected);
}

TEST(SendCommand, EmptyAndLongTexts) {
  ConfigBench bench("[Generic]\nTerm=;\\r\\n\n");
  ReadGenericSetup(JobWithColumn(0), 0);
  EXPECT_EQ(SendCommand(nullptr), 0);
  EXPECT_EQ(SendCommand(""), 0);
  EXPECT_EQ(bench.Take(), "");
  std::string big(5000, 'x');
  SendCommand(big.c_str());
  EXPECT_EQ(bench.Take(), std::string(1036, 'x') + ";\r\n");  // 1039 characters with the Term
}

TEST(SendCommand, LabelsGoIntoTheRecordWhileRecording) {
  ConfigBench bench("[Generic]\nTerm=;\nPreLine=\"N%d \"\nPrelineStart=7\n");
  ReadGenericSetup(JobWithColumn(0), 0);
  SetRecordingMode(true);
  NcCommandRecord& r = CurrentRecord();
  SendCommand("IN");
  EXPECT_STREQ(r.Label, "N7 ");  // Text empty: the expanded label
  std::strcpy(r.Text, "PD%.0lf;");
  SendCommand("PD5");
  EXPECT_STREQ(r.Label, "N%d ");  // a template in Text: the unexpanded PreLine
  SendCommand("~G90");
  EXPECT_STREQ(r.Label, "");
  SetRecordingMode(false);
  EXPECT_EQ(CommandLines().line_counter, 9);
  EXPECT_EQ(bench.Take(), "IN;PD5;G90;");  // the labels were not sent
}

TEST(SendCommand, LongLabelsAreCutToTheRecordField) {
  ConfigBench bench("[Generic]\nPreLine=LINE-NUMBER-%08d\n");
  ReadGenericSetup(JobWithColumn(0), 0);
  SetRecordingMode(true);
  SendCommand("A");
  SetRecordingMode(false);
  EXPECT_STREQ(CurrentRecord().Label, "LINE-NUMB");
}

TEST(AdjustCmdAlloc, NormalisesStoredCommands) {
  struct Case {
    const char* generic;
    const char* text;
    std::string result;
  } cases[] = {
      {"Term=;\\r\\n\n", "PU;\r\n", "PU;\r\n"},
      {"Term=;\\r\\n\n", "PU", "PU;\r\n"},
      {"Term=;\\r\\n\n", "PU~", "PU"},
      {"Term=;\\r\\n\n", "P;\r\n", "P;\r\n;\r\n"},    // not more than 4 characters
      {"Term=\\r\\n\n", "PU;\r\n", "PU;\r\n\r\n"},    // another Term: appended
      {"Term=;\\r\\n\nPreLine=\"N%d \"\n", "~G90", "G90;\r\n"},
      {"Term=;\\r\\n\n", "~G90", "~G90;\r\n"},
      {"Term=;\\r\\n\nPreLine=\"N%d \"\n", "~G90~", "G90"},
  };
  for (const Case& c : cases) {
    ConfigBench bench(std::string("[Generic]\n") + c.generic);
    char text[1040];
    std::strcpy(text, c.text);
    EXPECT_EQ(AdjustCmdAlloc(text), static_cast<int>(c.result.size() + 1)) << c.text;
    EXPECT_EQ(std::string(text), c.result) << c.text;
  }
}

TEST(AdjustCmdAlloc, NothingToDoAndSmallBuffers) {
  ConfigBench bench("[Generic]\nTerm=;\\r\\n\n");
  char empty[4] = "";
  EXPECT_EQ(AdjustCmdAlloc(empty), 0);
  char small[6] = "PUXY";
  EXPECT_EQ(AdjustCmdAlloc(small, sizeof small), 6);
  EXPECT_STREQ(small, "PUXY;");
  DEV_Unload();
  char text[16] = "PU";
  EXPECT_EQ(AdjustCmdAlloc(text), 0);  // no configuration loaded
  EXPECT_STREQ(text, "PU");
}

// Controllers read at most seven digits of a line number: after N9999999
// the numbering starts again from the first number.
TEST(SendCommand, LineNumbersWrapAfterSevenDigits) {
  struct Case {
    const char* generic;
    int counter;  // the line counter before the commands (0: as set up)
    std::string sent;
  } cases[] = {
      {"PrelineStart=10\nPrelineIncrement=10\n", 9999990, "N9999990 A\nN10 B\nN20 C\n"},
      {"PrelineStart=1\nPrelineIncrement=3\n", 9999996, "N9999996 A\nN9999999 B\nN1 C\n"},
      {"PrelineStart=9999999\n", 0, "N9999999 A\nN9999999 B\nN9999999 C\n"},
      {"PrelineStart=12000000\n", 0, "N1 A\nN2 B\nN3 C\n"},
      {"PrelineStart=5\nPrelineIncrement=2000000000\n", 0, "N5 A\nN5 B\nN5 C\n"},
      {"PrelineStart=0\nPrelineIncrement=0\n", 0, "N0 A\nN0 B\nN0 C\n"},
  };
  for (const Case& c : cases) {
    ConfigBench bench(std::string("[Generic]\nTerm=\\n\nPreLine=\"N%d \"\n") + c.generic);
    ReadGenericSetup(JobWithColumn(0), 0);
    if (c.counter != 0) CommandLines().line_counter = c.counter;
    for (const char* command : {"A", "B", "C"}) SendCommand(command);
    EXPECT_EQ(bench.Take(), c.sent) << c.generic;
  }
}

TEST(AdjustPrelineAlloc, RenumbersLabels) {
  struct Case {
    const char* generic;
    const char* label;
    int n;
    std::string result;
    int returned;
  } cases[] = {
      {"PreLine=\"N%d \"\n", "N7 ", 3, "N3 ", 4},
      {"PreLine=\"N%d \"\nPrelineStart=10\nPrelineIncrement=5\n", "N1 ", 3, "N20 ", 5},
      {"PreLine=\"N%d \"\n", "", 3, "", 0},
      {"PreLine=\"N%d \"\n", "~x", 3, "", 0},
      {"", "N7 ", 3, "", 0},
      {"PreLine=LINE%08d:\n", "x", 1, "LINE00000", 10},  // cut to the record's Label field
      {"PreLine=\"N%d \"\nPrelineStart=-3\n", "x", 2, "N2 ", 4},
      // The same wrap as the numbers sent: 999999 lines from N10 to N9999990.
      {"PreLine=\"N%d \"\nPrelineStart=10\nPrelineIncrement=10\n", "x", 999999, "N9999990 ", 10},
      {"PreLine=\"N%d \"\nPrelineStart=10\nPrelineIncrement=10\n", "x", 1000000, "N10 ", 5},
      {"PreLine=\"N%d \"\nPrelineStart=10\nPrelineIncrement=10\n", "x", 2000000, "N20 ", 5},
  };
  for (const Case& c : cases) {
    ConfigBench bench(std::string("[Generic]\n") + c.generic);
    ReadGenericSetup(JobWithColumn(0), 0);
    char label[16];
    std::strcpy(label, c.label);
    EXPECT_EQ(AdjustPrelineAlloc(label, c.n), c.returned) << c.generic << c.label;
    EXPECT_EQ(std::string(label), c.result) << c.generic << c.label;
  }
  ConfigBench bench("[Generic]\nPreLine=LINE%08d:\n");
  ReadGenericSetup(JobWithColumn(0), 0);
  char wide[80] = "x";
  EXPECT_EQ(AdjustPrelineAlloc(wide, 12, sizeof wide), 14);
  EXPECT_STREQ(wide, "LINE00000012:");
}

}  // namespace
