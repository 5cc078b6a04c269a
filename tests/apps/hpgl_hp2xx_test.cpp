// The HPGL that tesout writes for the sign is read by an independent HPGL
// interpreter (hp2xx): it must accept every command but the cutter's own,
// and the picture it draws must match one drawn here from the design's
// segments, pixel for pixel within a small distance.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pipeline/design_bounds.h"
#include "support/e2e_process.h"
#include "support/e2e_raster.h"

namespace {

constexpr double kUnitsPerCm = 400.0;  // 1016 plotter units per inch
constexpr double kMarginCm = 1.0;      // around the design in the picture
constexpr int kDpi = 50;               // about 0.5 mm per pixel
constexpr int kTolerancePixels = 2;

std::string Hp2xx() {
  for (const char* path : {"/usr/bin/hp2xx", "/usr/local/bin/hp2xx"}) {
    if (access(path, X_OK) == 0) return path;
  }
  return "";
}

// The HPGL coordinate range the pictures show, and pixels of that range.
struct Frame {
  double x0, y0, x1, y1;     // plotter units
  double col0, row0;         // pixel of (x0, y1), the top left corner
  double col1, row1;         // pixel of (x1, y0), the bottom right corner
  double Col(double x) const { return col0 + (x - x0) * (col1 - col0) / (x1 - x0); }
  double Row(double y) const { return row0 + (y1 - y) * (row1 - row0) / (y1 - y0); }
};

// Draws an HPGL file with hp2xx into a PBM picture of the frame's range, at
// full size; *log receives hp2xx's report.
bool Draw(const std::string& hp2xx, const std::string& hpgl, const Frame& f, const TempDir& dir, Raster* picture,
          std::string* log) {
  const std::string pbm = dir / "picture.pbm", log_file = dir / "hp2xx.log";
  std::remove(pbm.c_str());
  auto number = [](double v) { return std::to_string(static_cast<long>(v)); };
  ProcessResult r = RunProcess(hp2xx, {"-m", "pbm", "-f", pbm, "-l", log_file, "-d", std::to_string(kDpi), "-p", "1",
                                       "-x", number(f.x0), "-X", number(f.x1), "-y", number(f.y0), "-Y", number(f.y1),
                                       "-w", std::to_string((f.x1 - f.x0) / 40), "-h", std::to_string((f.y1 - f.y0) / 40),
                                       hpgl});
  *log = ReadWholeFile(log_file);
  EXPECT_TRUE(r.exited && r.status == 0) << "hp2xx failed: " << r.err << *log;
  std::string error;
  bool ok = ReadPbm(pbm, picture, &error);
  EXPECT_TRUE(ok) << error;
  return ok && r.exited && r.status == 0;
}

// hp2xx draws the range's border where this frame says: a calibration
// drawing of just the border gives the pixel corners of the range.
bool Calibrate(const std::string& hp2xx, Frame* f, const TempDir& dir) {
  const std::string border = dir / "border.plt";
  char text[200];
  std::snprintf(text, sizeof text, "IN;SP1;PU%.0f,%.0f;PD%.0f,%.0f,%.0f,%.0f,%.0f,%.0f,%.0f,%.0f;PU;SP0;\n", f->x0,
                f->y0, f->x1, f->y0, f->x1, f->y1, f->x0, f->y1, f->x0, f->y0);
  WriteWholeFile(border, text);
  Raster picture;
  std::string log;
  if (!Draw(hp2xx, border, *f, dir, &picture, &log)) return false;
  int c0, r0, c1, r1;
  if (!picture.Extent(&c0, &r0, &c1, &r1)) return false;
  f->col0 = c0;
  f->row0 = r0;
  f->col1 = c1;
  f->row1 = r1;
  return true;
}

// The names of the commands hp2xx reports as ignored ("  FS: ignored").
std::set<std::string> IgnoredCommands(const std::string& log) {
  std::set<std::string> names;
  for (std::size_t at = log.find(": ignored"); at != std::string::npos; at = log.find(": ignored", at + 1)) {
    if (at >= 2) names.insert(log.substr(at - 2, 2));
  }
  return names;
}

struct Hp2xxCase {
  const char* name;
  int device;
  std::set<std::string> device_only;  // commands of the device that hp2xx may ignore
};

void PrintTo(const Hp2xxCase& c, std::ostream* os) { *os << c.name; }

class Hp2xxPicture : public ::testing::TestWithParam<Hp2xxCase> {};

TEST_P(Hp2xxPicture, MatchesTheDesign) {
  const std::string hp2xx = Hp2xx();
  if (hp2xx.empty()) GTEST_SKIP() << "hp2xx is not installed (scripts/deps.sh installs the Debian package hp2xx)";
  const Hp2xxCase& c = GetParam();
  TempDir dir;
  const std::string design = SourcePath("examples/base/designs/sign.tsd");
  const std::string hpgl = dir / "sign.plt";
  ProcessResult run = RunTesout({"plot", "--base", ExampleBase(), "--device", std::to_string(c.device), "--output",
                                 hpgl, design});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;

  // The host puts the design's lower left corner at the origin.
  DesignBounds bounds;
  std::string error;
  ASSERT_TRUE(ScanDesign(design, &bounds, &error)) << error;
  Frame f{};
  f.x0 = -kMarginCm * kUnitsPerCm;
  f.y0 = -kMarginCm * kUnitsPerCm;
  f.x1 = (bounds.width() + kMarginCm) * kUnitsPerCm;
  f.y1 = (bounds.height() + kMarginCm) * kUnitsPerCm;
  ASSERT_TRUE(Calibrate(hp2xx, &f, dir));

  Raster drawn;
  std::string log;
  ASSERT_TRUE(Draw(hp2xx, hpgl, f, dir, &drawn, &log));
  EXPECT_NE(log.find("Unexpected event(s):  0"), std::string::npos) << log;
  for (const std::string& name : IgnoredCommands(log)) {
    EXPECT_TRUE(c.device_only.count(name)) << "hp2xx ignored " << name << "\n" << log;
  }

  std::vector<DesignSegment> segments;
  ASSERT_TRUE(DesignSegments(design, &segments, &error)) << error;
  Raster expected(drawn.width(), drawn.height());
  for (const DesignSegment& s : segments) {
    auto x = [&](double cm) { return f.Col((cm - bounds.min_x) * kUnitsPerCm); };
    auto y = [&](double cm) { return f.Row((cm - bounds.min_y) * kUnitsPerCm); };
    expected.DrawLine(x(s.x0), y(s.y0), x(s.x1), y(s.y1));
  }

  ASSERT_GT(expected.Count(), 1000);
  EXPECT_GT(drawn.Count(), expected.Count() / 2);
  EXPECT_EQ(UnmatchedPixels(expected, drawn, kTolerancePixels), 0) << "design pixels hp2xx did not draw";
  EXPECT_EQ(UnmatchedPixels(drawn, expected, kTolerancePixels), 0) << "pixels hp2xx drew that are not in the design";
}

INSTANTIATE_TEST_SUITE_P(Sign, Hp2xxPicture,
                         ::testing::Values(Hp2xxCase{"VinylCutter", 0, {"FS"}}, Hp2xxCase{"PenPlotter", 3, {}}),
                         [](const ::testing::TestParamInfo<Hp2xxCase>& info) { return info.param.name; });

}  // namespace

// A job written by a plotting library in its own user units (IP and SC):
// hp2xx draws the file itself and tesout's output of it (the pen plotter)
// the same, within 2 pixels.
TEST(Hp2xxScaling, UserUnitsAreReadAsHp2xxDrawsThem) {
  const std::string hp2xx = Hp2xx();
  if (hp2xx.empty()) GTEST_SKIP() << "hp2xx is not installed (scripts/deps.sh installs the Debian package hp2xx)";
  TempDir dir;
  const std::string design = dir / "scaled.plt", output = dir / "out.plt";
  WriteWholeFile(design, "IN;IP0,0,4000,2000;SC0,100,0,50;SP1;PU100,0;PD100,50,0,50,0,0,100,0;PU20,10;"
                         "PD40,40,60,10;PR10,0,0,20;PU;PA50,25;CI10;PU0,0;SC;PA2000,600;PD2800,600;PU;");
  ProcessResult run = RunTesout({"plot", "--base", ExampleBase(), "--device", "3", "--output", output, design});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  Frame f{-kMarginCm * kUnitsPerCm, -kMarginCm * kUnitsPerCm, 4000 + kMarginCm * kUnitsPerCm,
          2000 + kMarginCm * kUnitsPerCm};
  ASSERT_TRUE(Calibrate(hp2xx, &f, dir));
  Raster original, drawn;
  std::string log;
  ASSERT_TRUE(Draw(hp2xx, design, f, dir, &original, &log));
  ASSERT_TRUE(Draw(hp2xx, output, f, dir, &drawn, &log));
  ASSERT_GT(original.Count(), 300);
  EXPECT_EQ(UnmatchedPixels(original, drawn, kTolerancePixels), 0) << "hp2xx drew pixels of the file tesout did not";
  EXPECT_EQ(UnmatchedPixels(drawn, original, kTolerancePixels), 0) << "tesout drew pixels the file does not have";
}

TEST(HpglInstructions, ThoseThatChangeTheDrawingButAreNotReadAreRefused) {
  TempDir dir;
  for (const char* instruction : {"RO45", "IR0,0,100,100", "SC0,100,0,100,3", "BZ0,0,10,10,20,0", "EA100,100"}) {
    SCOPED_TRACE(instruction);
    WriteWholeFile(dir / "d.plt", std::string("IN;IP0,0,4000,4000;\n") + instruction + ";PU0,0;PD100,100;");
    ProcessResult r = RunTesout({"plot", "--base", ExampleBase(), "--device", "3", "--output", dir / "out", dir / "d.plt"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("d.plt:2: "), std::string::npos) << r.err;
    EXPECT_FALSE(FileExists(dir / "out"));
  }
}
