// The Plot dialog's Jog: the jog dialog opens at the job's start, after the
// job's start commands and before its first move; OK starts the job where
// the jog left the tool, Cancel aborts it with nothing cut. A device
// without 3-D moves cannot be jogged: the user is told and the job runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/e2e_golden.h"
#include "support/e2e_process.h"

namespace {

using Texts = std::vector<std::string>;

struct JogCase {
  const char* name;
  int device;
  const char* script;   // the Plot dialog's actions (463: Jog), then the jog dialog's
  int status;
  Texts messages;       // besides "output written"
  const char* first;    // the first line after the router's start commands; null: no output
};

TEST(PlotJog, TheJogDialogOpensBeforeTheJobAndCancelAbortsIt) {
  // The router, with a 3-D move its jog moves go out in (a comment to the
  // controller, so that nothing moves the machine but the job).
  const JogCase cases[] = {
      // 20 mm and 10 mm at the jog dialog's 100 steps a millimetre: 2000
      // and 1000 of the router's 10000 units an inch.
      {"jog and OK", 1, "check 463 1\nclick 1\ntype 1021 20\ntype 1022 10\nclick 1\n", 0, {},
       "N40 (JOG 0.2000 0.1000 -0.0000)"},
      {"jog and Cancel", 1, "check 463 1\nclick 1\nclick 2\n", 1, {"tesout: the job was aborted"}, nullptr},
      {"no jog", 1, "click 1\n", 0, {}, "N40 G1 Z0.2500 F20"},
      {"a device without 3-D moves", 0, "check 463 1\nclick 1\n", 0,
       {"tesout: device 0 has no 3-D moves to jog with: the jog dialog is left out"}, ""},
  };
  for (const JogCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string base = dir / "base";
    CopyTree(ExampleBase(), base);
    ASSERT_TRUE(ReplaceLineStarting(base + "/devices/gcode_router.ini", "[Generic]",
                                    "[Generic]\nMove3d=(JOG %.4lf %.4lf %.4lf)"));
    WriteWholeFile(dir / "script.txt", c.script);
    setenv("TESOUT_SCRIPT", (dir / "script.txt").c_str(), 1);
    const std::string output = dir / "out";
    ProcessResult r = RunTesout({"plot", "--dialog", "--base", base, "--device", std::to_string(c.device), "--output",
                                 output, SourcePath(c.device == 0 ? "examples/base/designs/sign.tsd" : "examples/base/designs/plaque.tsd")});
    unsetenv("TESOUT_SCRIPT");
    ASSERT_TRUE(r.exited) << r.err;
    EXPECT_EQ(r.status, c.status) << r.err;
    Texts expected = c.messages;
    if (c.status == 0) expected.push_back("tesout: output written to " + output);
    EXPECT_EQ(MessageLines(r.err), expected);
    if (c.first == nullptr) {
      EXPECT_FALSE(FileExists(output));
      continue;
    }
    const std::string bytes = ReadWholeFile(output);
    if (c.device == 0) {
      EXPECT_TRUE(SameBytes("the cutter's job", ReadWholeFile(GoldenPath("sign_cutter.plt")), bytes));
      continue;
    }
    std::size_t start = bytes.find("N30 G90\n");
    ASSERT_NE(start, std::string::npos) << bytes;
    start += 8;
    EXPECT_EQ(bytes.substr(start, bytes.find('\n', start) - start), c.first);
  }
}

}  // namespace
