// HP-GL/2 files that place their drawing with IP, SC, RO and IW, or draw
// with the encoded polyline PE, read as hp2xx (an independent HPGL
// interpreter) reads them: every point hp2xx draws lies on what the reader
// gives and the other way round, within 0.05 mm. hp2xx writes its reading
// as plain HPGL at true size, so the two are compared as geometry.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/e2e_process.h"
#include "support/e2e_raster.h"

namespace {

constexpr double kUnitsPerCm = 400.0;  // 1016 plotter units per inch
constexpr double kRange = 60000;       // hp2xx's picture: -kRange..kRange plotter units
constexpr double kTolerance = 2;       // plotter units: 0.05 mm

std::string Hp2xx() {
  for (const char* path : {"/usr/bin/hp2xx", "/usr/local/bin/hp2xx"}) {
    if (access(path, X_OK) == 0) return path;
  }
  return "";
}

using Segments = std::vector<DesignSegment>;  // here in plotter units

// hp2xx's reading of an HPGL file: the pen-down lines of its HPGL output.
bool Hp2xxSegments(const std::string& hp2xx, const std::string& file, const TempDir& dir, Segments* out) {
  const std::string drawn = dir / "hp2xx.plt", log = dir / "hp2xx.log";
  std::remove(drawn.c_str());
  const std::string range = std::to_string(static_cast<long>(kRange));
  ProcessResult r = RunProcess(hp2xx, {"-m", "hpgl", "-t", "-x", "-" + range, "-X", range, "-y", "-" + range, "-Y",
                                       range, "-f", drawn, "-l", log, file});
  EXPECT_TRUE(r.exited && r.status == 0) << "hp2xx failed: " << r.err << ReadWholeFile(log);
  const std::string text = ReadWholeFile(drawn);
  double x = 0, y = 0;
  for (std::size_t at = 0; (at = text.find_first_of("UD", at)) != std::string::npos; ++at) {
    if (at == 0 || text[at - 1] != 'P') continue;
    char* end = nullptr;
    double nx = std::strtod(text.c_str() + at + 1, &end) - kRange;
    if (end == nullptr || *end != ',') continue;
    double ny = std::strtod(end + 1, nullptr) - kRange;
    if (text[at] == 'D') out->push_back({x, y, nx, ny});
    x = nx;
    y = ny;
  }
  return r.exited && r.status == 0;
}

// The reader's lines of the file, in plotter units.
Segments ReaderSegments(const std::string& file) {
  Segments cm;
  std::string error;
  EXPECT_TRUE(DesignSegments(file, &cm, &error)) << error;
  for (DesignSegment& s : cm) s = {s.x0 * kUnitsPerCm, s.y0 * kUnitsPerCm, s.x1 * kUnitsPerCm, s.y1 * kUnitsPerCm};
  return cm;
}

double DistanceToSegment(double px, double py, const DesignSegment& s) {
  const double dx = s.x1 - s.x0, dy = s.y1 - s.y0, length2 = dx * dx + dy * dy;
  double t = length2 == 0 ? 0 : ((px - s.x0) * dx + (py - s.y0) * dy) / length2;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (s.x0 + t * dx), py - (s.y0 + t * dy));
}

// Points along a (every 5 units) that lie farther than the tolerance from
// every segment of b; the first of them in *where.
long Unmatched(const Segments& a, const Segments& b, std::string* where) {
  long count = 0;
  for (const DesignSegment& s : a) {
    const int steps = std::max(1, static_cast<int>(std::hypot(s.x1 - s.x0, s.y1 - s.y0) / 5));
    for (int i = 0; i <= steps; ++i) {
      const double px = s.x0 + (s.x1 - s.x0) * i / steps, py = s.y0 + (s.y1 - s.y0) * i / steps;
      double best = 1e300;
      for (const DesignSegment& t : b) best = std::min(best, DistanceToSegment(px, py, t));
      if (best > kTolerance && count++ == 0) {
        *where = "(" + std::to_string(px) + ", " + std::to_string(py) + "), " + std::to_string(best) + " away";
      }
    }
  }
  return count;
}

void ExpectSameGeometry(const Segments& hp2xx, const Segments& ours) {
  ASSERT_FALSE(hp2xx.empty());
  ASSERT_FALSE(ours.empty());
  std::string where;
  EXPECT_EQ(Unmatched(hp2xx, ours, &where), 0) << "hp2xx draws what the reader does not, first at " << where;
  EXPECT_EQ(Unmatched(ours, hp2xx, &where), 0) << "the reader draws what hp2xx does not, first at " << where;
}

// A number of PE: base 64 (or 32 in 7-bit mode), lowest digit first, the
// sign in the lowest bit.
std::string Pe(long n, bool seven_bit = false) {
  unsigned long v = n >= 0 ? 2ul * static_cast<unsigned long>(n) : 2ul * static_cast<unsigned long>(-n) + 1;
  const unsigned long base = seven_bit ? 32 : 64;
  std::string out;
  while (v >= base) {
    out += static_cast<char>(63 + v % base);
    v /= base;
  }
  out += static_cast<char>((seven_bit ? 95 : 191) + v);
  return out;
}

struct FrameCase {
  const char* name;
  std::string hpgl;
  // What hp2xx reads instead, where it reads the file otherwise than the
  // language says (empty: the file itself).
  std::string reference;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.name; }

// Each file starts with an absolute move: hp2xx puts the pen a little off
// the origin after IN (by pi units), so a relative start would differ.
// Where hp2xx departs from the language the reader keeps to the language,
// and no case here shows it: an IP while SC scales rescales the user units
// (hp2xx ends the scaling), RO 0 after RO 90 turns the plot back (hp2xx
// keeps it turned), an arc crossing the window is cut where it crosses
// (hp2xx keeps or drops whole chords: tested in hpgl_reader_test), and a
// line that starts on the window's edge is drawn (hp2xx drops it).
const std::string kFigure = "PU0,0;PD100,0,100,60,0,60,0,0;PU30,30;CI20;PU80,30;PD;AA80,45,-270;PU10,50;PR20,0;PD0,-10;";
const FrameCase kCases[] = {
    // hp2xx's P1 and P2 without IP: 0,0 and 33600,47520.
    {"ScaleWithoutIp", "IN;SP1;SC0,336,0,475.2;" + kFigure, ""},
    {"TwoScalingPointsMoveP2", "IN;SP1;IP2000,1000;SC0,336,0,475.2;" + kFigure, ""},
    {"Isotropic", "IN;SP1;IP0,0,8000,3000;SC0,100,0,100,1;" + kFigure, ""},
    {"IsotropicLeftBottom", "IN;SP1;IP0,0,3000,8000;SC0,100,0,100,1,0,100;" + kFigure, ""},
    {"PointFactorMirrored", "IN;SP1;IP500,4000,9000,9000;SC0,25,0,-25,2;" + kFigure, ""},
    {"MirroredRangeTurnsArcs", "IN;SP1;IP0,0,4000,3000;SC100,0,0,100;" + kFigure, ""},
    {"ScalingEnds", "IN;SP1;IP0,0,4000,4000;SC0,100,0,100;PU0,0;PD100,0;SC;PD2000,1000;", ""},
    {"Rotate90", "IN;SP1;RO90;IP0,0,4000,3000;SC0,100,0,100;" + kFigure, ""},
    {"Rotate180", "IN;SP1;IP0,0,4000,3000;SC0,100,0,100;RO180;" + kFigure, ""},
    {"Rotate270Plotter", "IN;SP1;RO270;PU0,0;PD4000,0,4000,2400;PU1200,1200;CI800;PR400,0;PD0,-400;", ""},
    {"Window", "IN;SP1;IW500,400,2500,1500;PU0,0;PD3000,2000;PU0,1000;PD3000,1100;PU1500,900;CI300;"
               "PU3200,700;PD;AA3000,700,180;PU600,900;PD2400,900,2400,1400,600,1400,600,900;", ""},
    {"WindowInUserUnitsTurned", "IN;SP1;IP0,0,4000,4000;SC0,100,0,100;IW10,15,60,70;RO90;PU0,30;PD100,30;"
                                "PU30,0;PD30,100;PU35,40;CI10;PU0,0;PD100,100;", ""},
    {"WindowEnds", "IN;SP1;IW0,0,500,500;PU100,100;PD1000,100;IW;PU100,200;PD1000,200;", ""},
    {"Encoded8Bit", "IN;SP1;PU500,500;PE" + Pe(1000) + Pe(0) + Pe(0) + Pe(600) + "<" + Pe(-300) + Pe(-300) + Pe(-400) +
                        Pe(0) + "=" + Pe(200) + Pe(200) + ":" + Pe(2) + Pe(50) + Pe(-50) + ";PR100,0;",
     ""},
    {"Encoded7BitScaled", "IN;SP1;IP0,0,4000,4000;SC0,100,0,100;PU10,10;PE7" + Pe(50, true) + Pe(0, true) + Pe(0, true) +
                              Pe(-5, true) + "<=" + Pe(20, true) + Pe(80, true) + Pe(40, true) + Pe(0, true) +
                              ";PD;PR0,-10;",
     ""},
    {"EncodedWindowedTurned", "IN;SP1;RO180;IW200,200,900,900;PU0,0;PE" + Pe(1000) + Pe(1000) + "<=" + Pe(0) +
                                  Pe(500) + Pe(1000) + Pe(0) + ";",
     ""},
    // Fractional bits divide the numbers by 2^f; hp2xx multiplies instead,
    // so it reads the plain equivalent.
    {"EncodedFractions", "IN;SP1;PU0,0;PE>" + Pe(3) + "=" + Pe(8 * 100 + 3) + Pe(8 * 50) + Pe(8 * 1000 + 4) + Pe(-8 * 20) +
                             ";",
     "IN;SP1;PU0,0;PD100.375,50,1100.875,30;"},
};

class Hp2xxFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(Hp2xxFrame, ReadAsHp2xxDrawsIt) {
  const std::string hp2xx = Hp2xx();
  if (hp2xx.empty()) GTEST_SKIP() << "hp2xx is not installed (scripts/deps.sh installs the Debian package hp2xx)";
  const FrameCase& c = GetParam();
  TempDir dir;
  const std::string file = dir / "job.plt", reference = dir / "reference.plt";
  WriteWholeFile(file, c.hpgl);
  WriteWholeFile(reference, c.reference.empty() ? c.hpgl : c.reference);
  Segments theirs;
  ASSERT_TRUE(Hp2xxSegments(hp2xx, reference, dir, &theirs));
  ExpectSameGeometry(theirs, ReaderSegments(file));
}

INSTANTIATE_TEST_SUITE_P(Hpgl2, Hp2xxFrame, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

// Moved to the lower left corner of what it draws.
Segments FromLowerLeft(Segments s) {
  double x = 1e300, y = 1e300;
  for (const DesignSegment& d : s) {
    x = std::min({x, d.x0, d.x1});
    y = std::min({y, d.y0, d.y1});
  }
  for (DesignSegment& d : s) d = {d.x0 - x, d.y0 - y, d.x1 - x, d.y1 - y};
  return s;
}

// Through the whole job: the pen plotter's output of a turned, windowed,
// partly encoded file is the file's drawing (placed at the origin).
TEST(Hp2xxFrameJob, ThePlottersOutputDrawsWhatTheFileDraws) {
  const std::string hp2xx = Hp2xx();
  if (hp2xx.empty()) GTEST_SKIP() << "hp2xx is not installed (scripts/deps.sh installs the Debian package hp2xx)";
  TempDir dir;
  const std::string file = dir / "job.plt", output = dir / "out.plt";
  WriteWholeFile(file, "IN;SP1;RO90;IP0,0,4000,3000;SC0,100,0,100,1;IW2,3,97,62;" + kFigure + "PU0,0;PE" + Pe(30) +
                           Pe(30) + Pe(70) + Pe(-10) + ";");
  ProcessResult run = RunTesout({"plot", "--base", ExampleBase(), "--device", "3", "--output", output, file});
  ASSERT_TRUE(run.exited && run.status == 0) << run.err;
  Segments original, plotted;
  ASSERT_TRUE(Hp2xxSegments(hp2xx, file, dir, &original));
  ASSERT_TRUE(Hp2xxSegments(hp2xx, output, dir, &plotted));
  ExpectSameGeometry(FromLowerLeft(original), FromLowerLeft(plotted));
}

}  // namespace
