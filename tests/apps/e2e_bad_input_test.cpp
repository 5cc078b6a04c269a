// Bad designs, bad base directories and bad command lines: tesout gives one
// clear message line (besides the headless window system's "box:" lines), a
// failure exit status, never a crash, and leaves no output file behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_process.h"

namespace {

using namespace std::string_literals;

// Runs a plot that must fail and checks what every failure shares; returns
// the one message line.
std::string FailingPlot(const std::vector<std::string>& args, const std::string& output, int expected_status) {
  ProcessResult r = RunTesout(args);
  // A crash and a timeout both count as not having exited; the text tells which one it was.
  EXPECT_TRUE(r.exited) << "signal " << r.signal << (r.timed_out ? " (timed out)" : "") << "\n" << r.err;
  EXPECT_EQ(r.status, expected_status) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_FALSE(FileExists(output)) << "a failed job left " << output;
  EXPECT_FALSE(FileExists(output + ".part")) << "a failed job left " << output << ".part";
  // The output path must contain a slash, since the part before the last one is the folder
  // searched for leftovers.
  std::string folder = output.substr(0, output.rfind('/'));
  EXPECT_EQ(TemporaryOutputs(folder), std::vector<std::string>{}) << "a failed job left its temporary file";
  std::vector<std::string> lines = MessageLines(r.err);
  EXPECT_EQ(lines.size(), 1u) << r.err;
  // The size check above does not end the function, and front() on an empty vector is undefined,
  // so a run without a message returns an empty string and the caller's comparison fails.
  return lines.empty() ? std::string() : lines.front();
}

// Each message must name the line that is wrong, not the first or the last. The NUL case needs the
// s suffix, because a plain literal would end at the NUL. In the arc case the start lies 10 cm
// from the centre and the end 10.1 cm, so the message speaks of 1 mm.
TEST(BadDesign, OneMessageNamingFileLineAndWhatWasExpected) {
  struct Case {
    const char* name;
    std::string text;
    std::string message;  // after "tesout: <design path>:"
  } cases[] = {
      {"unknown command", "move 1 2\nline 3 4\ncircle 5 5 1\n", "3: unknown command \"circle\""},
      {"missing number", "units mm\nmove 1 2\nline 3\n", "3: expected line X Y"},
      {"text for a number", "move 1 2\narc 3 four 1 1 cw\n", "2: expected arc X Y CX CY cw|ccw"},
      {"tool speed missing", "tool \"End mill\" 1 1 3.0 1.0 0\n", "1: expected tool"},
      {"NUL byte", "move 1 2\nline 1\0 2\n"s, "2: line contains a NUL byte"},
      {"10 MB line", "move 0 0\nline " + std::string(10 * 1024 * 1024, '7') + " 1\n",
       "2: line longer than 4096 characters"},
      {"arc off its circle", "move 10 0\narc 0 10.1 0 0 ccw\n", "2: arc end point lies 1 mm off the circle"},
      {"absurd speed", "tool t 1 1 1e307 1 0 0\n", "1: tool XYSPEED 1e+307 cm/s is outside 0.01..1000 cm/s"},
      {"terminal escape", "\x1b[2Jjump 1 2\n", "1: unknown command \"\\x1b[2Jjump\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string design = dir / "bad.tsd";
    const std::string output = dir / "out.plt";
    ASSERT_TRUE(WriteWholeFile(design, c.text));
    // A fresh directory for each case keeps one case's leftovers from being blamed on another.
    std::string line = FailingPlot({"plot", "--base", ExampleBase(), "--output", output, design}, output, 1);
    // rfind with position 0 can match only at the start, so this tests for a prefix; the message
    // may go on after it.
    EXPECT_EQ(line.rfind("tesout: " + design + ":" + c.message, 0), 0u) << line;
  }
}

// Nothing was read, so the message has the path but no line number.
TEST(BadDesign, MissingDesignFile) {
  TempDir dir;
  const std::string output = dir / "out.plt";
  std::string line =
      FailingPlot({"plot", "--base", ExampleBase(), "--output", output, dir / "none.tsd"}, output, 1);
  EXPECT_EQ(line.rfind("tesout: " + (dir / "none.tsd") + ": cannot open design", 0), 0u) << line;
}

// Breaks one thing in a copy of the example base and plots a good design, so the base is the only
// possible cause of the failure. No --device is given, and the last case shows that device 0 is
// then used.
TEST(BadBase, OneMessageSayingWhatIsMissing) {
  struct Case {
    const char* name;
    const char* file;    // below the copied base; empty: remove the whole base
    const char* prefix;  // the line to remove from it; null: remove the file
    std::string message_part;
  } cases[] = {
      {"missing tesmira5.ini", "tesmira5.ini", nullptr, "no application settings (tesmira5.ini) in this base directory"},
      {"missing device ini", "devices/vinyl_cutter.ini", nullptr,
       "vinyl_cutter.ini: the device's settings file does not exist"},
      {"device ini without plottername", "devices/vinyl_cutter.ini", "plottername=",
       "vinyl_cutter.ini: no [Setup] \"plottername\""},
      {"device not installed", "tesmira5.ini", "NumberDevices=", "device 0 is not installed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string base = dir / "base";
    CopyTree(ExampleBase(), base);
    const std::string file = base + "/" + c.file;
    // Without a prefix the whole file goes; with one only that line is blanked and the rest of the
    // settings stay valid, so the message has to be about the one missing key.
    if (c.prefix == nullptr) {
      ASSERT_TRUE(std::remove(file.c_str()) == 0);
    } else {
      ASSERT_TRUE(ReplaceLineStarting(file, c.prefix, ""));
    }
    const std::string output = dir / "out.plt";
    std::string line =
        FailingPlot({"plot", "--base", base, "--output", output, SourcePath("examples/base/designs/sign.tsd")},
                    output, 1);
    EXPECT_EQ(line.rfind("tesout: ", 0), 0u) << line;
    // Searched anywhere in the line, because the path of the temporary base comes before it.
    EXPECT_NE(line.find(c.message_part), std::string::npos) << line;
  }
}

TEST(BadBase, NonexistentDirectory) {
  TempDir dir;
  const std::string output = dir / "out.plt";
  std::string line = FailingPlot(
      {"plot", "--base", dir / "nowhere", "--output", output, SourcePath("examples/base/designs/sign.tsd")}, output, 1);
  EXPECT_EQ(line, "tesout: " + (dir / "nowhere") + ": no such folder: name a base directory with --base, or make one with tesout init " + (dir / "nowhere"));
}

TEST(BadOutput, UncreatableFileOrMissingPortFailsTheJob) {
  TempDir dir;
  const std::string sign = SourcePath("examples/base/designs/sign.tsd");
  const std::string output = dir / "no/such/dir/out.plt";
  std::string line = FailingPlot({"plot", "--base", ExampleBase(), "--output", output, sign}, output, 1);
  EXPECT_EQ(line.rfind("tesout: " + output + ": cannot create output file", 0), 0u) << line;

  // The pen plotter's LPT1 and the cutter's COM1 name devices that are not there.
  const std::string base = dir / "base";
  CopyTree(ExampleBase(), base);
  const std::string printer = dir / "no-such-printer";
  ASSERT_TRUE(ReplaceLineStarting(base + "/tesmira5.ini", "LPT1=", "LPT1=" + printer));
  line = FailingPlot({"plot", "--base", base, "--device", "3", sign}, printer, 1);
  EXPECT_EQ(line, "tesout: the output of device 3 could not be opened: LPT1 (" + printer +
                      "): no such device: is the machine connected and switched on?");
  const std::string serial = dir / "ttyUSB7";
  ASSERT_TRUE(ReplaceLineStarting(base + "/tesmira5.ini", "COM1=", "COM1=" + serial));
  line = FailingPlot({"plot", "--base", base, "--device", "0", sign}, serial, 1);
  EXPECT_EQ(line, "tesout: the output of device 0 could not be opened: COM1 (" + serial +
                      "): no such device: is the machine connected and switched on?");
}

// Usage errors: status 2, the problem on the first line, then the usage.
TEST(BadCommandLine, UsageErrorsExitWithTwo) {
  const std::string sign = SourcePath("examples/base/designs/sign.tsd");
  struct Case {
    std::vector<std::string> args;
    std::string first_line;
  } cases[] = {
      {{"plot"}, "tesout: plot needs a design"},
      {{"plot", "--device", "one", sign}, "tesout: --device needs a device number"},
      {{"plot", "--output"}, "tesout: --output needs a file path"},
      {{"plot", "--colour", sign}, "tesout: unknown option --colour"},
      {{"plot", sign, sign}, "tesout: only one design can be plotted at a time"},
      {{"cut", sign}, "tesout: unknown command cut"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first_line);
    ProcessResult r = RunTesout(c.args);
    ASSERT_TRUE(r.exited);
    EXPECT_EQ(r.status, 2);
    std::vector<std::string> lines = MessageLines(r.err);
    // Must stop the test when it fails, since the two lines below index lines[0] and lines[1].
    ASSERT_GE(lines.size(), 2u) << r.err;
    EXPECT_EQ(lines[0], c.first_line);
    EXPECT_EQ(lines[1].rfind("usage: tesout plot", 0), 0u) << lines[1];
  }
}

}  // namespace
