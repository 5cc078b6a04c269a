// tesout check-device: the keys a device ini holds checked against the
// library's table of settings, and the load-time checks seen from tesout plot.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include <string>
#include <vector>

#include "generic/device_check.h"
#include "support/e2e_process.h"

namespace {

// Matches only at the start of a line, so a case can give the file, line number and key and leave
// out the rest of the message.
bool HasLine(const DeviceCheckReport& r, const std::string& start) {
  for (const std::string& line : r.lines) {
    if (line.rfind(start, 0) == 0) return true;
  }
  return false;
}

// The whole report as one text, printed when an expectation fails.
std::string Joined(const DeviceCheckReport& r) {
  std::string s;
  for (const std::string& line : r.lines) s += line + "\n";
  return s;
}

TEST(CheckDeviceText, BrokenDeviceInisGiveFileLineMessages) {
  struct Case {
    const char* name;
    std::string ini;  // lines after "[Setup]\nplottername=X\n" (lines 1 and 2)
    int errors, warnings;
    std::string line;  // the start of one expected message, after "d.ini:"
  } cases[] = {
      {"clean", "page=24000,12000,1016\n[Generic]\nMoveDn=PD%.0lf,%.0lf;\n", 0, 0, "3: [Setup] page = \"24000"},
      {"huge resolution", "page=16500,11700,2147483647\n", 1, 0, "3: error: [Setup] page: \"16500,11700,2147483647\""},
      // A page is whole numbers: read by atol, these became a resolution of 1
      // (coordinates 1000 times too small) and of 0.
      {"exponent resolution", "page=24000,600000,1.016e3\n", 1, 0,
       "3: error: [Setup] page: \"24000,600000,1.016e3\": field 3 \"1.016e3\" is not a whole number"},
      {"fractional length", "page=24000.9,600000,1016\n", 1, 0,
       "3: error: [Setup] page: \"24000.9,600000,1016\": field 1 \"24000.9\" is not a whole number"},
      {"four numbers", "page=24000,12000,1016,5\n", 1, 0, "3: error: [Setup] page: \"24000,12000,1016,5\": more than 3"},
      {"short page", "page=24000,12000\n", 0, 0, "3: [Setup] page = \"24000,12000\""},
      {"what is read", "page= 24000, 12000, 1016\nMaxVector=4000xyz\n", 0, 0,
       "3: [Setup] page = \"24000, 12000, 1016\" (thousandths of an inch, thousandths of an inch, plotter units per "
       "inch), read as \"24000,12000,1016\""},
      {"integer read", "MaxVector=4000xyz\n", 0, 0, "3: [Setup] MaxVector = \"4000xyz\" (plotter units), read as \"4000\""},
      {"zero scale", "scale=1000,0\n", 1, 0, "3: error: [Setup] scale"},
      {"ZRes zero", "ZRes=0\n", 1, 0, "3: error: [Setup] ZRes"},
      {"typo", "MaxVectr=4000\n", 0, 1, "3: warning: [Setup] MaxVectr: unknown key, not read by the driver (did you mean MaxVector?)"},
      {"template typo", "[Generic]\nMoveDown=PD;\n", 0, 1, "4: warning: [Generic] MoveDown: unknown key"},
      {"%n", "[Generic]\nMoveDn=%n\n", 1, 0, "4: error: [Generic] MoveDn: the checked formatter refuses it: %n"},
      {"%s for a number", "[Tool2]\nMoveUp=PU%s,%5$lf;\n", 1, 0, "4: error: [Tool2] MoveUp"},
      {"converted", "[Generic]\nMoveUp=PU%d,%d;\n", 0, 1, "4: warning: [Generic] MoveUp: the checked formatter converts"},
      {"variable", "[MoveControl]\nV2=Feed,in,1,5,F%s\n", 1, 0, "4: error: [MoveControl] V2"},
      {"repeated key", "page=24000,12000,1016\npage=1,1,1\n", 0, 1, "4: warning: [Setup] page repeated"},
      {"repeated section", "[Setup]\nZRes=0\n", 0, 1, "3: warning: section [Setup] repeated"},
      {"too long", "[Generic]\nTerm=0123456789AB\n", 0, 1, "4: warning: [Generic] Term: longer than its 9 characters"},
      {"escape in a value", "[Generic]\nBogus=\x1b[2J\n", 0, 1, "4: warning: [Generic] Bogus"},
      {"absurd width", "[Generic]\nMoveDn=PD%99999d,%.99999lf;\n", 1, 0,
       "4: error: [Generic] MoveDn: the checked formatter refuses it: its expansion has"},
      {"positional", "[Generic]\nMoveDn=PD%2$lf,%1$lf;\n", 1, 0,
       "4: error: [Generic] MoveDn: the checked formatter refuses it: a positional conversion \"%2$\""},
      {"undefined variable", "[MoveControl]\nV1=Force,g,10,400,FS%d;\n[Generic]\nMoveDn=PD%.0lf,%.0lf;%1\nMoveUp=PU%.0lf,%.0lf;%2\n",
       1, 0, "7: error: [Generic] MoveUp: the checked formatter refuses it: %2 names variable V2"},
      // [Interrogation] entries by the rules interrogation applies before it asks.
      {"clean entry", "[Interrogation]\nHardClip=OH;,2000,40,13,%d,%d,%d,%d\n", 0, 0, "4: [Interrogation] HardClip = "},
      {"%n in a response", "[Interrogation]\nPlotterId=OI;,100,40,13,%d%n\n", 1, 0,
       "4: error: [Interrogation] PlotterId: interrogation refuses it: the response format is refused: %n"},
      {"time-out", "[Interrogation]\nHardClip=OH;,99999999,40,13,%d,%d\n", 1, 0,
       "4: error: [Interrogation] HardClip: interrogation refuses it: a time-out of 99999999 ms"},
      {"length", "[Interrogation]\nFactors=OF;,100,99999,13,%d,%d\n", 1, 0,
       "4: error: [Interrogation] Factors: interrogation refuses it: an answer of 99999 characters"},
      {"long command", "[Interrogation]\nModel=" + std::string(5000, 'O') + ",100,40,13,%s\n", 1, 1,
       "4: error: [Interrogation] Model: interrogation refuses it: not \"command,time-out"},
      {"no format", "[Interrogation]\nError=OE;,100,40,13\n", 1, 0,
       "4: error: [Interrogation] Error: interrogation refuses it: no response format"},
      {"two values for one", "[Interrogation]\nModel=OM;,100,40,13,%d %s\n", 1, 0,
       "4: error: [Interrogation] Model: interrogation refuses it: the response format is refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceCheckReport r = CheckDeviceIniText("d.ini", "[Setup]\nplottername=X\n" + c.ini);
    EXPECT_EQ(r.errors, c.errors) << Joined(r);
    EXPECT_EQ(r.warnings, c.warnings) << Joined(r);
    EXPECT_TRUE(HasLine(r, "d.ini:" + c.line)) << Joined(r);
    for (const std::string& line : r.lines) EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
  }
  DeviceCheckReport unnamed = CheckDeviceIniText("d.ini", "[Setup]\npage=1000,1000,1000\n");
  EXPECT_EQ(unnamed.errors, 1);
  EXPECT_TRUE(HasLine(unnamed, "d.ini: error: no [Setup] plottername")) << Joined(unnamed);
}

// Runs the real program on each example device and expects exit status 0 with no complaint, so a
// new key in an example ini must also be known to the checker.
TEST(CheckDeviceProgram, ExampleDevicesAreClean) {
  for (const char* device : {"0", "1", "2", "3"}) {
    SCOPED_TRACE(device);
    ProcessResult r = RunTesout({"check-device", "--base", ExampleBase(), "--device", device});
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("error:"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("warning:"), std::string::npos) << r.out;
    // The leading space matters: without it "10 errors, 0 warnings" would match too.
    EXPECT_NE(r.out.find(" 0 errors, 0 warnings\n"), std::string::npos) << r.out;
  }
}

TEST(CheckDeviceProgram, BrokenDeviceExitsWithOne) {
  TempDir dir;
  const std::string base = dir / "base";
  CopyTree(ExampleBase(), base);
  const std::string ini = base + "/devices/vinyl_cutter.ini";
  for (const char* page : {"page=16500,11700,2147483647", "page=24000,600000,1.016e3", "page=24000.9,600000,1016"}) {
    ASSERT_TRUE(ReplaceLineStarting(ini, "page=", page));
    ProcessResult r = RunTesout({"check-device", "--base", base, "--device", "0"});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find(ini + ":10: error: [Setup] page"), std::string::npos) << r.out;
  }
  // A device ini that is no regular file is not read (a FIFO would block).
  ASSERT_EQ(std::remove(ini.c_str()), 0);
  ASSERT_EQ(mkfifo(ini.c_str(), 0600), 0);
  ProcessResult fifo = RunTesout({"check-device", "--base", base, "--device", "0"});
  EXPECT_EQ(fifo.status, 1);
  EXPECT_NE(fifo.err.find("is not a regular file"), std::string::npos) << fifo.err;
  ProcessResult missing = RunTesout({"check-device", "--base", base, "--device", "9"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("device 9 is not installed"), std::string::npos) << missing.err;
}

// A device whose templates the formatter refuses sends nothing unless the
// user insists; one whose resolution is absurd does not load.
TEST(PlotDeviceChecks, FaultyTemplatesStopThePlotUnlessForced) {
  struct Case {
    const char* name;
    const char* prefix;
    const char* replacement;
    bool force;
    int status;
    std::string message;  // in stderr
  } cases[] = {
      {"%n", "MoveDn=", "MoveDn=%n", false, 1, "[Generic] MoveDn is refused: %n and %p are not supported"},
      {"forced", "MoveDn=", "MoveDn=%n", true, 0, "[Generic] MoveDn is refused"},
      {"%s", "MoveUp=", "MoveUp=PU%s,%5$lf;", false, 1, "faulty command template"},
      {"width", "MoveDn=", "MoveDn=PD%99999d,%.99999lf;", false, 1, "[Generic] MoveDn is refused: its expansion has"},
      {"positional", "MoveDn=", "MoveDn=PD%2$lf,%1$lf;", false, 1, "[Generic] MoveDn is refused: a positional"},
      {"page", "page=", "page=16500,11700,2147483647", true, 1, "page=16500,11700,2147483647 refused"},
      {"page exponent", "page=", "page=24000,600000,1.016e3", true, 1,
       "page=24000,600000,1.016e3 refused: field 3 \"1.016e3\" is not a whole number"},
      {"page fraction", "page=", "page=24000.9,600000,1016", true, 1, "page=24000.9,600000,1016 refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string base = dir / "base";
    CopyTree(ExampleBase(), base);
    ASSERT_TRUE(ReplaceLineStarting(base + "/devices/vinyl_cutter.ini", c.prefix, c.replacement));
    const std::string output = dir / "out.plt";
    std::vector<std::string> args = {"plot", "--base", base, "--device", "0", "--output", output};
    if (c.force) args.push_back("--force");
    args.push_back(SourcePath("examples/base/designs/sign.tsd"));
    ProcessResult r = RunTesout(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(FileExists(output), c.status == 0);
  }
}

}  // namespace
