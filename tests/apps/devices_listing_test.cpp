// `tesout devices` on base directories whose device paths name what is not a
// settings file, or whose device count is absurd: the listing ends, says why
// in one stderr line per file, and stays short.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/e2e_process.h"

namespace {

// Copies the example base into a temporary directory, rewrites one line of its tesmira5.ini, runs
// `tesout devices` on the copy and compares what it prints. This helper splits standard output so
// that the tests can count lines and index them by device number. "a\nb\n" gives two entries,
// since a final newline adds no empty one, while blank lines in between are kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST(DevicesListing, DeviceInisThatAreNotSettingsFiles) {
  struct Case {
    const char* name;
    std::string device1;  // [plottersetup] "Device1"
    const char* made;     // what is placed at base/odd first: "fifo", "big", "dir" or ""
    std::string message;  // after "tesout: <path>: "
  } cases[] = {
      {"/dev/zero", "/dev/zero", "", "is not a regular file"},
      {"a FIFO nobody writes", "odd", "fifo", "is not a regular file"},
      {"a directory", "odd", "dir", "is not a regular file"},
      {"a file of 5 MiB", "odd", "big", "is larger than 4 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string base = dir / "base";
    CopyTree(ExampleBase(), base);
    const std::string odd = base + "/odd";
    if (std::string(c.made) == "fifo") {
      ASSERT_EQ(mkfifo(odd.c_str(), 0644), 0);
    }
    if (std::string(c.made) == "dir") {
      ASSERT_EQ(mkdir(odd.c_str(), 0755), 0);
    }
    if (std::string(c.made) == "big") {
      // 5 << 20 is 5242880 bytes of one comment line, above the limit of 4 MiB (4194304), so the
      // size alone gets the file refused.
      ASSERT_TRUE(WriteWholeFile(odd, "[Setup]\n;" + std::string(5 << 20, 'x') + "\n"));
    }
    ASSERT_TRUE(ReplaceLineStarting(base + "/tesmira5.ini", "Device1=", "Device1=" + c.device1));
    ProcessResult run = RunTesout({"devices", "--base", base});
    // Opening a FIFO without a writer can block and /dev/zero never ends, so a listing that tried
    // to read them would show up here as a timeout.
    ASSERT_TRUE(run.exited && !run.timed_out);
    EXPECT_EQ(run.status, 0);
    std::vector<std::string> out = Lines(run.out);
    ASSERT_EQ(out.size(), 4u) << run.out;
    EXPECT_EQ(out[1], "1  (settings file not usable)");
    // A relative device path counts from the base directory: "odd" must be reported as base/odd,
    // "/dev/zero" as it stands.
    std::string path = c.device1[0] == '/' ? c.device1 : base + "/" + c.device1;
    EXPECT_EQ(MessageLines(run.err), std::vector<std::string>{"tesout: " + path + ": " + c.message});
  }
}

TEST(DevicesListing, AMissingDeviceIniIsNamed) {
  TempDir dir;
  const std::string base = dir / "base";
  CopyTree(ExampleBase(), base);
  ASSERT_EQ(std::remove((base + "/devices/gcode_router.ini").c_str()), 0);
  ProcessResult run = RunTesout({"devices", "--base", base});
  ASSERT_TRUE(run.exited && !run.timed_out);
  EXPECT_EQ(run.status, 0);
  std::vector<std::string> out = Lines(run.out);
  ASSERT_EQ(out.size(), 4u) << run.out;
  EXPECT_EQ(out[1], "1  (settings file missing)");
  EXPECT_EQ(MessageLines(run.err), std::vector<std::string>{"tesout: " + base +
                                                            "/devices/gcode_router.ini: the device's settings file "
                                                            "does not exist"});
}

TEST(DevicesListing, AHugeDeviceCountIsCapped) {
  TempDir dir;
  const std::string base = dir / "base";
  CopyTree(ExampleBase(), base);
  ASSERT_TRUE(ReplaceLineStarting(base + "/tesmira5.ini", "NumberDevices=", "NumberDevices=2147483647"));
  ProcessResult run = RunTesout({"devices", "--base", base});
  ASSERT_TRUE(run.exited && !run.timed_out);
  EXPECT_EQ(run.status, 0);
  std::vector<std::string> out = Lines(run.out);
  // Line n belongs to device n, so 256 lines end with device 255.
  ASSERT_EQ(out.size(), 256u);
  EXPECT_EQ(out[255], "255  (not installed)");
  EXPECT_EQ(MessageLines(run.err),
            std::vector<std::string>{"tesout: " + base + "/tesmira5.ini: NumberDevices=2147483647 is more than 256; "
                                     "only devices 0 to 255 are used"});
}

}  // namespace
