// A design that gives no cutting depth, on a device that cuts at depths:
// the device's default depth ([Setup] "DefaultDepthmm") is used, and where
// there is none the user is told before the job that it cuts at the
// surface, on stderr and after the Plot dialog in a notice. The router's
// output is read back by LinuxCNC's rs274.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/e2e_process.h"
#include "support/rs274_canon.h"

namespace {

using Texts = std::vector<std::string>;
const char* const kMissing = "rs274 is not installed: scripts/deps.sh installs it (Debian package linuxcnc-uspace)";
const char* const kWarning = ": the design gives no cutting depth here: device 1 cuts at the surface (depth 0)";

struct DepthCase {
  const char* name;
  const char* default_line;  // the router's "DefaultDepthmm" line; null: as shipped
  bool dialog;               // through the Plot dialog (OK at once)
  int status;
  double depth_mm;           // where every cut goes
  bool warns;                // the warning on stderr (and, after the dialog, in a notice)
  const char* error;         // the job's error, when it fails
};

// Every cut below or at the surface the machine makes, by its depth in mm;
// a travel at the surface or below is reported as such.
Texts CutDepths(const std::vector<MachineMove>& moves) {
  Texts depths;
  for (const MachineMove& m : moves) {
    bool moves_xy = std::hypot(m.to.x - m.from.x, m.to.y - m.from.y) > 1e-9;
    if (!moves_xy || m.to.z > 1e-9) continue;
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", -m.to.z * 25.4 + 0.0);
    std::string depth = text;
    if (m.kind == MachineMove::kTraverse) depth = "travel at " + depth;
    if (depths.empty() || depths.back() != depth) depths.push_back(depth);
  }
  return depths;
}

TEST(DefaultDepth, TheDevicesDefaultCutsADesignWithoutDepthsOrTheUserIsTold) {
  ASSERT_FALSE(Rs274Path().empty()) << kMissing;
  const DepthCase cases[] = {
      {"the router's default", nullptr, false, 0, 0.5, false, nullptr},
      {"no default", "", false, 0, 0, true, nullptr},
      {"no default, through the Plot dialog", "", true, 0, 0, true, nullptr},
      {"a default of 1.2 mm", "DefaultDepthmm=1.2", false, 0, 1.2, false, nullptr},
      {"a default that is no depth", "DefaultDepthmm=deep", false, 1, 0, false,
       "tesout: the device's default depth ([Setup] \"DefaultDepthmm\") must be a depth of 0 to 100 mm"},
      {"a default beyond any bit", "DefaultDepthmm=150", false, 1, 0, false, "must be a depth of 0 to 100 mm"},
  };
  for (const DepthCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string base = dir / "base";
    CopyTree(ExampleBase(), base);
    if (c.default_line != nullptr) {
      ASSERT_TRUE(ReplaceLineStarting(base + "/devices/gcode_router.ini", "DefaultDepthmm=", c.default_line));
    }
    const std::string design = SourcePath("examples/base/designs/sign.tsd");
    const std::string output = dir / "out.nc";
    std::vector<std::string> args{"plot", "--base", base, "--device", "1", "--output", output, design};
    if (c.dialog) {
      WriteWholeFile(dir / "script.txt", "click 1\n");
      setenv("TESOUT_SCRIPT", (dir / "script.txt").c_str(), 1);
      args.insert(args.begin() + 1, "--dialog");
    }
    ProcessResult r = RunTesout(args);
    unsetenv("TESOUT_SCRIPT");
    ASSERT_TRUE(r.exited) << r.err;
    ASSERT_EQ(r.status, c.status) << r.err;
    Texts messages = MessageLines(r.err);
    if (c.status != 0) {
      ASSERT_EQ(messages.size(), 1u) << r.err;
      EXPECT_NE(messages[0].find(c.error), std::string::npos) << messages[0];
      EXPECT_FALSE(FileExists(output));
      continue;
    }
    const std::string warning = "tesout: " + design + ":6" + kWarning;
    Texts expected{"tesout: output written to " + output};
    if (c.warns) expected.insert(expected.begin(), warning + "; give the design a depth, or the device a default ([Setup] \"DefaultDepthmm\")");
    EXPECT_EQ(messages, expected);
    bool boxed = r.err.find("box: Notification | " + design + ":6" + kWarning) != std::string::npos;
    EXPECT_EQ(boxed, c.warns && c.dialog) << r.err;
    Rs274Run run = RunRs274(Rs274Path(), output, dir.path());
    ASSERT_EQ(run.process.status, 0) << run.process.err;
    EXPECT_EQ(run.errors, Texts{});
    char depth[16];
    std::snprintf(depth, sizeof depth, "%.2f", c.depth_mm);
    EXPECT_EQ(CutDepths(run.moves), Texts{depth});
  }
}

}  // namespace
