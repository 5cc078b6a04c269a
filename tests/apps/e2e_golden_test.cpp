// The whole output of tesout on the example designs and devices, run as a
// separate process, against reviewed golden files (see support/e2e_golden.h
// for regenerating them).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e_golden.h"
#include "support/e2e_process.h"

namespace {

struct GoldenCase {
  const char* name;
  const char* design;  // below the source tree
  int device;          // -1: the base's default device
  const char* golden;
  // Texts the output must hold whatever the golden says, so that a careless
  // regeneration cannot lose what the case is about.
  std::vector<std::string> must_hold;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

const GoldenCase kCases[] = {
    {"SignOnDefaultDevice", "examples/base/designs/sign.tsd", -1, "sign_cutter.plt", {"IN;", "SP1;", "PU;SP0;"}},
    {"SignOnCutter", "examples/base/designs/sign.tsd", 0, "sign_cutter.plt", {"FS80;"}},
    {"SignOnRouter", "examples/base/designs/sign.tsd", 1, "sign_router.nc", {"N10 G20", "G3 X", "G2 X", " F60\n", "M30"}},
    {"SignOnEngraver", "examples/base/designs/sign.tsd", 2, "sign_engraver.eng", {";ENGRAVE START\r\n", "Z 0.200 0.010;\r\nM ", ";ENGRAVE END\r\n"}},
    {"SignOnPenPlotter", "examples/base/designs/sign.tsd", 3, "sign_pen_plotter.plt", {"SP1;\nPD;\n"}},
    {"PlaqueOnRouter", "examples/base/designs/plaque.tsd", 1, "plaque_router.nc",
     {"G1 Z-0.0315 F23", "G1 Z-0.0472 F23", "G1 Z-0.1181 F23", "G1 Z-0.2441 F23", " F59\n", " F70\n",
      "M5\nN", "M0\n", "M30"}},
    {"ReliefOnEngraver", "tests/apps/data/relief.tsd", 2, "relief_engraver.eng",
     {"MODE 3D;", "L3 0.984 0.984 -0.157;", "MODE 2D;", "Z -0.039;"}},
    {"BannerInTilesOnCutter", "examples/base/designs/banner.tsd", 0, "banner_cutter_tiles.plt", {"PG;"}},
};

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, WholeOutputMatches) {
  const GoldenCase& c = GetParam();
  TempDir dir;
  const std::string output = dir / "out";
  std::vector<std::string> args{"plot", "--base", ExampleBase(), "--output", output};
  if (c.device >= 0) {
    args.push_back("--device");
    args.push_back(std::to_string(c.device));
  }
  args.push_back(SourcePath(c.design));
  ProcessResult r = RunTesout(args);
  ASSERT_TRUE(r.exited) << "signal " << r.signal << (r.timed_out ? " (timed out)" : "") << "\n" << r.err;
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> messages = MessageLines(r.err);
  ASSERT_EQ(messages, std::vector<std::string>{"tesout: output written to " + output});
  EXPECT_FALSE(FileExists(output + ".part"));
  const std::string bytes = ReadWholeFile(output);
  for (const std::string& text : c.must_hold) EXPECT_NE(bytes.find(text), std::string::npos) << text;
  EXPECT_TRUE(MatchesGolden(c.golden, bytes));
}

INSTANTIATE_TEST_SUITE_P(ExampleBase, Golden, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return info.param.name; });

// The banner is 150 cm long on 24-inch media: three tiles, two media
// advances (the Tile command), and nothing drawn beyond the media.
TEST(GoldenBanner, GoesOutInTilesWithinTheMedia) {
  const std::string bytes = ReadWholeFile(GoldenPath("banner_cutter_tiles.plt"));
  std::size_t advances = 0;
  for (std::size_t at = bytes.find("PG;"); at != std::string::npos; at = bytes.find("PG;", at + 1)) ++advances;
  EXPECT_EQ(advances, 2u);
  const long media = 24384;  // 24 in at 1016 units per inch
  std::size_t at = 0;
  while ((at = bytes.find('P', at)) != std::string::npos) {
    long x = 0, y = 0;
    if ((bytes.compare(at, 2, "PU") == 0 || bytes.compare(at, 2, "PD") == 0) &&
        std::sscanf(bytes.c_str() + at + 2, "%ld,%ld", &x, &y) == 2) {
      EXPECT_LE(x, media) << bytes.substr(at, 16);
      EXPECT_GE(x, 0) << bytes.substr(at, 16);
    }
    ++at;
  }
}

TEST(GoldenDevices, ListsTheInstalledDevices) {
  ProcessResult r = RunTesout({"devices", "--base", ExampleBase()});
  ASSERT_TRUE(r.exited);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_TRUE(MatchesGolden("devices.txt", r.out));
}

}  // namespace
