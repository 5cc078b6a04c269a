// The command line around a job: help per command, standard output that
// cannot be written, where the output went, designs from pipes, and
// messages that never pass a terminal escape through.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "support/e2e_child.h"
#include "support/e2e_process.h"

namespace {

// Runs tesout as a child process and checks its exit status, both output streams and the files it
// leaves. Tests that need only arguments use RunTesout; those that need another standard output,
// data on standard input or a FIFO fed while the program runs start a ChildProcess and wait for
// it. The example sign named here is the good design the tests plot, so a failure comes from the
// surroundings and not from the drawing.
std::string Sign() { return SourcePath("examples/base/designs/sign.tsd"); }

// A GUI asked for that cannot start is an error, not a run whose boxes are
// answered unseen.
TEST(CommandLine, AGuiAskedForThatCannotStartIsAnError) {
  TempDir dir;
  const std::string output = dir / "out.plt";
  struct Case {
    std::vector<std::string> env;
    std::string message_part;
  } cases[] = {
      {{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"}, "there is no display"},
      {{"-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM", "DISPLAY=:9876"}, "cannot start: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message_part);
    ProcessResult r = RunTesoutWithEnvironment(c.env, {"plot", "--ui", "gui", "--base", ExampleBase(), "--output", output, Sign()});
    EXPECT_EQ(r.status, 2) << r.err;
    std::vector<std::string> lines = MessageLines(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_NE(lines[0].find(c.message_part), std::string::npos) << lines[0];
    EXPECT_FALSE(FileExists(output));
  }
}

TEST(CommandLine, HelpOfEachCommand) {
  const std::string kPlot =
      "usage: tesout plot [--base DIR] [--device N] [--output PATH] [--force] [--wait] [--dialog] [--format F] [--units U] "
      "[--hpgl-units N] [--layer-depth NAME=D,...] [--ui MODE] [--tool-path on|outside|inside|pocket] [--passes] [--blade-offset MM] "
      "[--overcut MM] [--weed-border[=MARGIN_MM]] [--registration-marks] [--by-colour] [--layers L1,L2] [--sort] "
      "[--start-point current|bottom|top|left|right] [--smoothing low|medium|high] DESIGN";
  struct Case {
    std::vector<std::string> args;
    std::string first_line;
  } cases[] = {
      {{"plot", "--help"}, kPlot},
      {{"plot", "-h"}, kPlot},
      {{"plot", "--base", "/x", "--help"}, kPlot},
      {{"plot", "--colour", "--help"}, kPlot},
      {{"devices", "--help"}, "usage: tesout devices [--base DIR]"},
      {{"init", "--help"}, "usage: tesout init [DIR]"},
      {{"check-device", "--help"}, "usage: tesout check-device [--base DIR] [--device N]"},
      {{"setup", "--help"}, "usage: tesout setup [--base DIR] [--device N] [--ui MODE]"},
      {{"query", "--help"}, "usage: tesout query [--base DIR] [--device N] page|id|model|error|factors|position"},
      {{"capture", "--help"},
       "usage: tesout capture [--base DIR] [--device N] [--type raw|a|b|b32] [--seconds S] [--to-design] OUTFILE"},
      {{"tools", "--help"}, "usage: tesout tools [--base DIR] list"},
      {{"nc", "--help"}, "usage: tesout nc record [--base DIR] [--device N] DESIGN"},
      {{"nc", "list", "--help"}, "usage: tesout nc record [--base DIR] [--device N] DESIGN"},
      {{"spool", "--help"}, "usage: tesout spool [--base DIR] [--spool-dir DIR] list"},
      {{"dialogs", "--help"}, "usage: tesout dialogs --png DIR [--base DIR]"},
      {{"--help"}, kPlot},
      {{"--version"}, "tesout 1.0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    ProcessResult r = RunTesout(c.args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), c.first_line);
  }
}

// Every option a usage shows has its own line in the help that follows it,
// for each command and for the spooler.
TEST(CommandLine, HelpDescribesEveryOptionOfItsUsage) {
  const std::string spooler = TES_BINARY_DIR "/apps/tesout/tesout-spooler";
  const std::vector<std::vector<std::string>> commands = {
      {"plot"}, {"setup"}, {"devices"}, {"check-device"}, {"tools"}, {"nc"},   {"query"},
      {"capture"}, {"spool"}, {"dialogs"}, {"gui"}, {"init"}, {spooler},
  };
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[0]);
    ProcessResult r = command[0] == spooler ? RunProcess(spooler, {"--help"}) : RunTesout({command[0], "--help"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> usage, described;
    for (std::size_t at = 0; at < r.out.size();) {
      std::size_t end = r.out.find('\n', at);
      if (end == std::string::npos) end = r.out.size();
      const std::string line = r.out.substr(at, end - at);
      at = end + 1;
      const bool is_usage = line.rfind("usage: ", 0) == 0 || line.rfind("       ", 0) == 0;
      if (!is_usage && line.rfind("  --", 0) == 0) described.push_back(line.substr(2, line.find_first_of(" =[", 2) - 2));
      if (!is_usage) continue;
      for (std::size_t o = line.find("--"); o != std::string::npos; o = line.find("--", o + 2)) {
        usage.push_back(line.substr(o, line.find_first_of(" =[]", o) - o));
      }
    }
    for (const std::string& option : usage) {
      EXPECT_NE(std::find(described.begin(), described.end(), option), described.end()) << option << "\n" << r.out;
    }
  }
}

TEST(CommandLine, StandardOutputThatTakesNothingFails) {
  for (std::vector<std::string> args : {std::vector<std::string>{"devices", "--base", ExampleBase()},
                                        std::vector<std::string>{"plot", "--help"}}) {
    SCOPED_TRACE(args[0]);
    ChildProcess child;
    ChildStreams streams;
    // Linux fails writes to /dev/full with ENOSPC. Short output may sit in a buffer until the end,
    // so the program has to notice a failed flush as well as a failed write.
    streams.stdout_path = "/dev/full";
    ASSERT_TRUE(child.Start(TesoutPath(), args, streams));
    ProcessResult r = child.Wait();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(MessageLines(r.err), std::vector<std::string>{"tesout: standard output: No space left on device"});
  }
}

// Without --output, one line says where the job went.
TEST(CommandLine, SaysWhereTheOutputWent) {
  TempDir dir;
  const std::string base = dir / "base";
  CopyTree(ExampleBase(), base);
  ASSERT_TRUE(ReplaceLineStarting(base + "/tesmira5.ini", "LPT1=", "LPT1=" + (dir / "lpt.out")));
  // The file has to exist beforehand, because a port is opened and not created; a missing one
  // fails the job.
  ASSERT_TRUE(WriteWholeFile(dir / "lpt.out", ""));
  // Path gives the folder only, with its closing slash; the job then arrives there as router.nc.
  ASSERT_TRUE(ReplaceLineStarting(base + "/devices/gcode_router.ini", "Path=", "Path=" + dir.path() + "/"));
  struct Case {
    const char* device;
    std::string line;
    std::string file;  // that received the job
  } cases[] = {
      {"3", "tesout: output sent to LPT1 (" + (dir / "lpt.out") + ")", dir / "lpt.out"},
      {"1", "tesout: output sent to " + (dir / "router.nc"), dir / "router.nc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device);
    ProcessResult r = RunTesout({"plot", "--base", base, "--device", c.device, Sign()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(MessageLines(r.err), std::vector<std::string>{c.line}) << r.err;
    // The message alone proves nothing, so the file it names must also hold data.
    EXPECT_FALSE(ReadWholeFile(c.file).empty());
  }
}

// A design from a pipe is played like the same file: the check does not use
// it up.
TEST(CommandLine, DesignFromAPipe) {
  TempDir dir;
  ASSERT_EQ(RunTesout({"plot", "--base", ExampleBase(), "--output", dir / "file.plt", Sign()}).status, 0);
  const std::string expected = ReadWholeFile(dir / "file.plt");
  // If the reference were empty, two empty outputs would compare as equal below.
  ASSERT_FALSE(expected.empty());

  ChildProcess from_stdin;
  ChildStreams streams;
  streams.stdin_path = "";
  streams.stdin_data = ReadWholeFile(Sign());
  ASSERT_TRUE(from_stdin.Start(TesoutPath(), {"plot", "--base", ExampleBase(), "--output", dir / "stdin.plt", "/dev/stdin"},
                               streams));
  ProcessResult r = from_stdin.Wait();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(dir / "stdin.plt"), expected);

  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  ChildProcess from_fifo;
  ASSERT_TRUE(from_fifo.Start(TesoutPath(), {"plot", "--base", ExampleBase(), "--output", dir / "fifo.plt", dir / "fifo"}));
  // Opening a FIFO for writing blocks until a reader opens it, so the child must already be
  // running. With the write before Start, the test would hang.
  ASSERT_TRUE(WriteWholeFile(dir / "fifo", ReadWholeFile(Sign())));
  r = from_fifo.Wait();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(dir / "fifo.plt"), expected);
}

// Puts control bytes both in the file name and in the design, as both are quoted in the message.
TEST(CommandLine, MessagesNeverCarryRawControlBytes) {
  TempDir dir;
  const std::string design = dir / "evil\x1b]0;pwned\x07.tsd";
  // The literal is split after \x9b because a hex escape takes every hex digit that follows and
  // would swallow the 31. The byte 0x9b alone starts a terminal sequence in 8-bit mode, so
  // escaping only 0x1b would not be enough.
  ASSERT_TRUE(WriteWholeFile(design, "move 1 1\n\x9b" "31mline \xff 2\n"));
  ProcessResult r = RunTesout({"plot", "--base", ExampleBase(), "--output", dir / "out.plt", design});
  EXPECT_EQ(r.status, 1);
  // The control bytes appear as visible text such as \x1b. The 0xff is absent since only the
  // unknown command word is quoted, which ends at the space.
  EXPECT_EQ(MessageLines(r.err),
            std::vector<std::string>{"tesout: " + dir.path() +
                                     "/evil\\x1b]0;pwned\\x07.tsd:2: unknown command \"\\x9b31mline\" (expected units, "
                                     "move, line, arc, line3d, pen, depth, tool, material or layer)"});

  r = RunTesout({"plot", "--base", ExampleBase(), "--output", dir / "out.plt", dir.path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(MessageLines(r.err), std::vector<std::string>{"tesout: " + dir.path() + ": is a directory"});
}

}  // namespace
