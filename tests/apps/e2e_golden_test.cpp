// The whole output of tesout on the example designs and devices, run as a
// separate process, against reviewed golden files (see support/e2e_golden.h
// for regenerating them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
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
  // The warning before the job, after the design's path, when the case has one.
  std::string warning = "";
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

const GoldenCase kCases[] = {
    {"SignOnDefaultDevice", "examples/base/designs/sign.tsd", -1, "sign_cutter.plt", {"IN;", "SP1;", "PU;SP0;"}},
    {"SignOnCutter", "examples/base/designs/sign.tsd", 0, "sign_cutter.plt", {"FS80;"}},
    {"SignOnRouter", "examples/base/designs/sign.tsd", 1, "sign_router.nc", {"N10 G20", "G3 X", "G2 X", " F60\n", "M30"}},
    // The engraver has no default depth: the sign, which gives none, is
    // cut at the surface, and the user is told so.
    {"SignOnEngraver", "examples/base/designs/sign.tsd", 2, "sign_engraver.eng", {";ENGRAVE START\r\n", "Z 0.200 0.010;\r\nM ", ";ENGRAVE END\r\n"},
     ":6: the design gives no cutting depth here: device 2 cuts at the surface (depth 0); give the design a depth, "
     "or the device a default ([Setup] \"DefaultDepthmm\")"},
    {"SignOnPenPlotter", "examples/base/designs/sign.tsd", 3, "sign_pen_plotter.plt", {"SP1;\nPD;\n"}},
    {"PlaqueOnRouter", "examples/base/designs/plaque.tsd", 1, "plaque_router.nc",
     {"G1 Z-0.0315 F23", "G1 Z-0.0472 F23", "G1 Z-0.1181 F23", "G1 Z-0.2441 F23", " F59\n", " F70\n",
      "M5\nN", "M0\n", "M30"}},
    // Every tool from the router's tool library: each contour in passes.
    {"NameplateOnRouter", "examples/base/designs/nameplate.tsd", 1, "nameplate_router.nc",
     {"G1 Z-0.1250 F23", "G1 Z-0.1969 F23", "G1 Z-0.0787 F23", "G1 Z-0.4375 F11", "G1 Z-0.4724 F11",
      "G1 Z-0.7500 F23", "G1 Z-0.8071 F23", "M30"}},
    {"ReliefOnEngraver", "tests/apps/data/relief.tsd", 2, "relief_engraver.eng",
     {"MODE 3D;", "L3 0.984 0.984 -0.157;", "MODE 2D;", "Z -0.039;"}},
    {"BannerInTilesOnCutter", "examples/base/designs/banner.tsd", 0, "banner_cutter_tiles.plt", {"PG;\nPA;\nPU0,0;\n"}},
    // Devices without media advance: each tile from its own origin, the
    // operator changing the media at the pause between tiles.
    {"BannerInTilesOnRouter", "examples/base/designs/banner.tsd", 1, "banner_router_tiles.nc", {"M30"}},
    {"BannerInTilesOnPenPlotter", "examples/base/designs/banner.tsd", 3, "banner_pen_plotter_tiles.plt", {"PU;SP0;"}},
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
  std::vector<std::string> expected{"tesout: output written to " + output};
  if (!c.warning.empty()) expected.insert(expected.begin(), "tesout: " + SourcePath(c.design) + c.warning);
  ASSERT_EQ(messages, expected);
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

// The first value of `key=` in an ini text ("" when missing).
std::string IniValue(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return "";
}

// The page of a golden case's device in the units its commands carry:
// HPGL in plotter units (mils × resolution / 1000), G-code and the
// engraver's commands in inches.
struct DevicePage {
  double x = 0, y = 0;
  bool hpgl = false;
};

DevicePage PageOf(int device) {
  const std::string app = ReadWholeFile(ExampleBase() + "/tesmira5.ini");
  const std::string ini =
      ReadWholeFile(ExampleBase() + "/" + IniValue(app, "Device" + std::to_string(device < 0 ? 0 : device)));
  DevicePage page;
  long length = 0, width = 0, resolution = 0;
  EXPECT_EQ(std::sscanf(IniValue(ini, "page").c_str(), "%ld,%ld,%ld", &length, &width, &resolution), 3);
  page.hpgl = IniValue(ini, "StartJob").find("IN;") != std::string::npos;
  double per_mil = page.hpgl ? resolution / 1000.0 : 0.001;
  page.x = length * per_mil;
  page.y = width * per_mil;
  return page;
}

// Every X, Y position a command of the stream addresses: HPGL PU/PD/PA
// pairs, G-code X and Y words (I and J are centre offsets), the engraver's
// M, L and L3 commands.
std::vector<std::pair<double, double>> Positions(const std::string& bytes, bool hpgl) {
  std::vector<std::pair<double, double>> points;
  const std::regex pattern = hpgl ? std::regex(R"(P[UDA](-?[0-9.]+),(-?[0-9.]+))")
                                  : std::regex(R"((?:^|\n)(?:N[0-9]+ )?(?:G[0-3] )?X(-?[0-9.]+) Y(-?[0-9.]+)|(?:^|\n)(?:M|L|L3) (-?[0-9.]+) (-?[0-9.]+))");
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), pattern); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    int first = m[1].matched ? 1 : 3;
    points.emplace_back(std::atof(m[first].str().c_str()), std::atof(m[first + 1].str().c_str()));
  }
  return points;
}

// No command of any golden output addresses a point outside its device's page.
TEST(GoldenPages, EveryPositionLiesOnTheDevicesPage) {
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const DevicePage page = PageOf(c.device);
    const std::string bytes = ReadWholeFile(GoldenPath(c.golden));
    std::vector<std::pair<double, double>> points = Positions(bytes, page.hpgl);
    ASSERT_FALSE(points.empty());
    double max_x = 0, max_y = 0, min_x = 0, min_y = 0;
    for (const auto& [x, y] : points) {
      max_x = std::max(max_x, x);
      max_y = std::max(max_y, y);
      min_x = std::min(min_x, x);
      min_y = std::min(min_y, y);
    }
    EXPECT_LE(max_x, page.x);
    EXPECT_LE(max_y, page.y);
    EXPECT_GE(min_x, 0);
    EXPECT_GE(min_y, 0);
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
