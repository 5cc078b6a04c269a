// The design's "tool lib N" line against the example base's tool library,
// and a router job that takes its tools from the library.
#include <gtest/gtest.h>

#include <string>

#include "pipeline/design_reader.h"
#include "host/substitute/substitute_host.h"
#include "support/e2e_process.h"

namespace {

// Checks library tools at two levels: single lines parsed in this process, and whole plot jobs run
// through RunTesout. The parsing half needs the host opened on the example base and the resolver
// installed before the first line is read, and both are process-wide state that it takes down
// again at the end. The plot half passes the same base on the command line and looks at the exit
// status, the messages and the output file.
TEST(DesignLibraryTool, ToolLinesNameLibraryToolsOrKeepTheirOwnForm) {
  struct Case {
    const char* line;
    const char* error;  // "" when the line is read
    const char* name;
    // A library line gives its N as both number and turret, so "tool lib 2" expects 2 and 2, while
    // the full form keeps the separate 1 and 2 it states.
    int number, turret;
    double xy_speed;
  } cases[] = {
      {"tool lib 2", "", "V-Bit 90 1/2", 2, 2, 0},
      {"tool lib 3 2.5 1 12000 0.5  # ball nose", "", "Ball Nose 1/8", 3, 3, 2.5},
      {"tool lib 1 2 3 4 0 0", "", "lib", 1, 2, 3},  // a tool called lib: the full form
      {"tool lib 9", "tool lib 9: the tool library has no tool 9 (it holds 3)", "", 0, 0, 0},
      {"tool lib 0", "tool lib 0: the tool library has no tool 0 (it holds 3)", "", 0, 0, 0},
      {"tool lib x", "expected tool lib N: the number of a tool of the library", "", 0, 0, 0},
      {"tool lib 2 1 1 1e9 0", "tool WSPEED 1e+09 is outside 0..100000", "", 0, 0, 0},
      {"tool lib 2 1 1", "expected tool speeds XYSPEED ZSPEED WSPEED DWELL", "", 0, 0, 0},
  };
  ASSERT_NE(TesHostOpen(ExampleBase().c_str()), 0);
  SetLibraryToolResolver(ResolveLibraryTool);
  for (const Case& c : cases) {
    DesignReader reader;
    DesignCommand command;
    bool has = false;
    std::string what;
    bool ok = reader.ParseLine(c.line, &command, &has, &what);
    EXPECT_EQ(ok, c.error[0] == '\0') << c.line;
    if (!ok) {
      EXPECT_EQ(what, c.error) << c.line;
      continue;
    }
    EXPECT_EQ(command.op, DesignOp::Tool);
    EXPECT_EQ(command.name, c.name);
    EXPECT_EQ(command.number, c.number) << c.line;
    EXPECT_EQ(command.turret, c.turret) << c.line;
    EXPECT_DOUBLE_EQ(command.xy_speed, c.xy_speed) << c.line;
  }
  // Tool 1 exists in the example base, so the refusal below can only come from the missing
  // resolver, not from an unknown number.
  SetLibraryToolResolver(nullptr);
  DesignReader reader;
  DesignCommand command;
  bool has = false;
  std::string what;
  EXPECT_FALSE(reader.ParseLine("tool lib 1", &command, &has, &what));
  EXPECT_EQ(what, "tool lib 1: no tool library is available");
  TesHostClose();
}

TEST(DesignLibraryTool, TheRouterAsksForTheLibrarysToolsByName) {
  TempDir dir;
  ASSERT_TRUE(WriteWholeFile(dir / "lib.tsd", "units mm\ntool lib 2 2.5 1 0 0\ndepth 2\nmove 0 0\nline 10 0\n"
                                              "tool lib 1\nline 10 10\n"));
  ProcessResult r = RunTesout({"plot", "--base", ExampleBase(), "--device", "1", "--output", dir / "out.nc", dir / "lib.tsd"});
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("New tool is: V-Bit 90 1/2"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("New tool is: End Mill 1/4"), std::string::npos) << r.err;
  // The output is in inches: 10 mm is 0.3937 in, and the 2.5 cm/s from the tool line is 2.5 * 60 /
  // 2.54 = 59.06 in/min, written as F59.
  EXPECT_NE(ReadWholeFile(dir / "out.nc").find("G1 X0.3937 Y0.0000 F59"), std::string::npos);

  ASSERT_TRUE(WriteWholeFile(dir / "bad.tsd", "move 0 0\ntool lib 4\n"));
  r = RunTesout({"plot", "--base", ExampleBase(), "--device", "1", "--output", dir / "bad.nc", dir / "bad.tsd"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("bad.tsd:2: tool lib 4: the tool library has no tool 4 (it holds 3)"), std::string::npos) << r.err;
  // The first line of the design is valid, yet a refusal on the second must leave no output file
  // behind.
  EXPECT_FALSE(FileExists(dir / "bad.nc"));
}

}  // namespace
