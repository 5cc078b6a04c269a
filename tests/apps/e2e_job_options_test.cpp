// The job does what its options set: the router's tool paths (outside and
// inside by the tool's radius, pockets), cutting in passes, cut by colour
// with the weed border and registration marks, and the drag knife's
// compensation on the vinyl cutter. The router's G-code is read back by
// LinuxCNC's rs274; the cutter's HPGL by a knife that trails its commanded
// point, as a real blade does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "apps/tesout/dialog_script.h"
#include "pipeline/plot_job.h"
#include "support/e2e_process.h"
#include "support/rs274_canon.h"

namespace {

using Texts = std::vector<std::string>;
const char* const kMissing = "rs274 is not installed: scripts/deps.sh installs it (Debian package linuxcnc-uspace)";
constexpr double kToolRadiusMm = 3.175;  // the routing parameters' default tool, 1/4 inch

struct P {
  double x, y;
};

// The design's outline, in mm: segments and arcs.
struct Outline {
  struct Piece {
    P a, b;              // a segment, or an arc from a to b
    bool arc = false;
    P c{};               // arc centre
    bool ccw = true;
  };
  std::vector<Piece> pieces;
  void Line(P a, P b) { pieces.push_back({a, b}); }
  void Circle(P c, double r) { pieces.push_back({{c.x + r, c.y}, {c.x + r, c.y}, true, c, true}); }
  void Arc(P a, P b, P c, bool ccw) { pieces.push_back({a, b, true, c, ccw}); }
  double Distance(P p) const;
};

double SegmentDistance(P p, P a, P b) {
  double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0;
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

double Outline::Distance(P p) const {
  double best = 1e300;
  for (const Piece& q : pieces) {
    if (!q.arc) {
      best = std::min(best, SegmentDistance(p, q.a, q.b));
      continue;
    }
    double r = std::hypot(q.a.x - q.c.x, q.a.y - q.c.y);
    double a0 = std::atan2(q.a.y - q.c.y, q.a.x - q.c.x), a1 = std::atan2(q.b.y - q.c.y, q.b.x - q.c.x);
    double ap = std::atan2(p.y - q.c.y, p.x - q.c.x);
    auto ccw_span = [](double from, double to) { double s = to - from; while (s < 0) s += 2 * M_PI; return s; };
    double sweep = q.a.x == q.b.x && q.a.y == q.b.y ? 2 * M_PI : (q.ccw ? ccw_span(a0, a1) : ccw_span(a1, a0));
    double at = q.ccw ? ccw_span(a0, ap) : ccw_span(ap, a0);
    if (at <= sweep) {
      best = std::min(best, std::fabs(std::hypot(p.x - q.c.x, p.y - q.c.y) - r));
    } else {
      best = std::min({best, std::hypot(p.x - q.a.x, p.y - q.a.y), std::hypot(p.x - q.b.x, p.y - q.b.y)});
    }
  }
  return best;
}

// A plate with a rounded corner and a letter O (counter inside), and a
// short open mark at -5,-5 mm that fixes the job's lower-left corner.
const char kDesign[] =
    "units mm\ndepth 3\n"
    "move -5 -5\nline -5 -4\n"
    "move 0 0\nline 30 0\narc 40 10 30 10 ccw\nline 40 30\nline 0 30\nline 0 0\n"
    "move 75 20\narc 75 20 60 20 ccw\nmove 65 20\narc 65 20 60 20 ccw\n";

Outline DesignOutline() {
  Outline o;
  o.Line({0, 0}, {30, 0});
  o.Arc({30, 0}, {40, 10}, {30, 10}, true);
  o.Line({40, 10}, {40, 30});
  o.Line({40, 30}, {0, 30});
  o.Line({0, 30}, {0, 0});
  o.Circle({60, 20}, 15);
  o.Circle({60, 20}, 5);
  return o;
}

struct Seg {
  P a, b;
};

// Every cut of the machine below the surface as short segments, in the
// design's mm (the job's corner is the mark at -5,-5), arcs followed along
// their curve.
std::vector<Seg> CutSegments(const std::vector<MachineMove>& moves, int* arcs) {
  std::vector<Seg> segs;
  *arcs = 0;
  auto mm = [](double x, double y) { return P{x * 25.4 - 5, y * 25.4 - 5}; };
  for (const MachineMove& m : moves) {
    if (m.to.z >= 0 || m.from.z >= 0) continue;
    if (m.kind == MachineMove::kFeed) {
      segs.push_back({mm(m.from.x, m.from.y), mm(m.to.x, m.to.y)});
    } else if (m.kind == MachineMove::kArc) {
      ++*arcs;
      double r = std::hypot(m.from.x - m.cx, m.from.y - m.cy);
      double a0 = std::atan2(m.from.y - m.cy, m.from.x - m.cx), a1 = std::atan2(m.to.y - m.cy, m.to.x - m.cx);
      double sweep = m.clockwise ? a0 - a1 : a1 - a0;
      while (sweep <= 1e-12) sweep += 2 * M_PI;
      P from = mm(m.from.x, m.from.y);
      // Chords of at most 0.1 mm: they keep within 0.0001 mm of the arc.
      const int n = std::max(16, static_cast<int>(std::ceil(sweep * r * 25.4 / 0.1)));
      for (int k = 1; k <= n; ++k) {
        double a = a0 + (m.clockwise ? -1 : 1) * sweep * k / n;
        P to = mm(m.cx + r * std::cos(a), m.cy + r * std::sin(a));
        segs.push_back({from, to});
        from = to;
      }
    }
  }
  return segs;
}

// Points along the segments, a few per segment.
std::vector<P> PointsOf(const std::vector<Seg>& segs) {
  std::vector<P> points;
  for (const Seg& s : segs) {
    for (int k = 0; k <= 4; ++k) points.push_back({s.a.x + (s.b.x - s.a.x) * k / 4, s.a.y + (s.b.y - s.a.y) * k / 4});
  }
  return points;
}

bool NearMark(P p) { return p.x < -3 && p.y < -3; }

struct RouterJob {
  PlotChoices choices;
  std::string engraving;  // the routing parameters' stored line ([setup] "Engraving"); empty: the defaults
  std::string default_tool;  // [Tools] "DefaultTool"; empty: as shipped
  std::string design = kDesign;
};

// Plots on a private copy of the example router; the run of rs274 on it.
Rs274Run PlotOnRouter(const TempDir& dir, const RouterJob& job, std::string* error, int* status) {
  const std::string base = dir / "base";
  CopyTree(ExampleBase(), base);
  std::string ini = ReadWholeFile(base + "/tesmira5.ini");
  if (!job.default_tool.empty()) ReplaceLineStarting(base + "/tesmira5.ini", "DefaultTool=", "DefaultTool=" + job.default_tool);
  if (!job.engraving.empty()) {
    std::string text = ReadWholeFile(base + "/tesmira5.ini") + "\n[setup]\nEngraving=" + job.engraving + "\n";
    WriteWholeFile(base + "/tesmira5.ini", text);
  }
  WriteWholeFile(dir / "d.tsd", job.design);
  PlotOptions o;
  o.base_dir = base;
  o.device = 1;
  o.design = dir / "d.tsd";
  o.output = dir / "out.nc";
  o.choices = job.choices;
  *status = RunPlot(o, error);
  if (*status != 0) return {};
  return RunRs274(Rs274Path(), o.output, dir.path());
}

PlotChoices ToolPath(ToolPathMode mode) {
  PlotChoices c;
  c.tool_path = mode;
  return c;
}

// Outside and inside the shapes every cut point lies at the tool's radius
// from the outline; the O's counter is cut round (inside) or kept standing
// (outside cuts go round inside it); arcs stay arcs.
TEST(JobOptions, ToolPathsLieAtTheToolRadiusFromTheOutline) {
  ASSERT_FALSE(Rs274Path().empty()) << kMissing;
  const struct {
    const char* name;
    ToolPathMode mode;
    double counter_mm;  // where the cut round the counter lies from the O's centre
  } cases[] = {
      {"outside", ToolPathMode::Outside, 5 - kToolRadiusMm},
      {"inside", ToolPathMode::Inside, 5 + kToolRadiusMm},
  };
  const Outline outline = DesignOutline();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string error;
    int status = 0;
    Rs274Run run = PlotOnRouter(dir, {ToolPath(c.mode), "", "", kDesign}, &error, &status);
    ASSERT_EQ(status, 0) << error;
    ASSERT_EQ(run.process.status, 0) << run.process.err;
    EXPECT_EQ(run.errors, Texts{});
    int arcs = 0;
    std::vector<P> points = PointsOf(CutSegments(run.moves, &arcs));
    EXPECT_GT(arcs, 0) << "the offset of an arc is an arc";
    int off = 0, counter = 0;
    for (const P& p : points) {
      if (NearMark(p)) continue;
      if (std::fabs(outline.Distance(p) - kToolRadiusMm) > 0.01 && ++off <= 2) {
        ADD_FAILURE() << p.x << "," << p.y << " is " << outline.Distance(p) << " mm from the outline";
      }
      if (std::fabs(std::hypot(p.x - 60, p.y - 20) - c.counter_mm) < 0.01) ++counter;
    }
    EXPECT_EQ(off, 0);
    EXPECT_GT(counter, 20) << "the counter's cut";
    EXPECT_GT(points.size(), 200u);
  }
}

// A pocket stays a radius inside the outline and leaves nothing standing:
// every point the tool can reach lies within its radius of a cut.
TEST(JobOptions, PocketsClearEverythingTheToolCanReach) {
  ASSERT_FALSE(Rs274Path().empty()) << kMissing;
  // Fill style, overlap 0.254 cm (a step of 0.381 cm) and angle 30 degrees.
  const struct {
    const char* name;
    const char* engraving;
  } cases[] = {
      {"island rings", "1,0,5,4,0,0,0,1,0,0.635,0,0.254,0,30,0.3,0,0,0"},
      {"s-sweep", "1,0,1,4,0,0,0,1,0,0.635,0,0.254,0,30,0.3,0,0,0"},
  };
  const Outline outline = DesignOutline();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string error;
    int status = 0;
    Rs274Run run = PlotOnRouter(dir, {ToolPath(ToolPathMode::Pocket), c.engraving, "", kDesign}, &error, &status);
    ASSERT_EQ(status, 0) << error;
    ASSERT_EQ(run.process.status, 0) << run.process.err;
    int arcs = 0;
    std::vector<Seg> cuts = CutSegments(run.moves, &arcs);
    for (const P& p : PointsOf(cuts)) {
      if (NearMark(p)) continue;
      ASSERT_GE(outline.Distance(p), kToolRadiusMm - 0.01) << p.x << "," << p.y;
    }
    // Sample the area: inside the plate, or in the O's ring.
    int reachable = 0, missed = 0;
    for (double x = 0; x <= 75; x += 0.7) {
      for (double y = 0; y <= 35; y += 0.7) {
        P p{x, y};
        double o = std::hypot(x - 60, y - 20);
        bool inside = (x <= 40 && y <= 30 && !(x > 30 && y < 10 && std::hypot(x - 30, y - 10) > 10)) || (o < 15 && o > 5);
        if (!inside || outline.Distance(p) < kToolRadiusMm) continue;
        ++reachable;
        double nearest = 1e300;
        for (const Seg& cut : cuts) nearest = std::min(nearest, SegmentDistance(p, cut.a, cut.b));
        if (nearest > kToolRadiusMm + 0.01) ++missed;
      }
    }
    EXPECT_GT(reachable, 500);
    EXPECT_EQ(missed, 0);
  }
}

// Each contour goes out once per pass of the cut parameters, the last at
// the design's depth: 3.175 mm a pass for 8 mm.
TEST(JobOptions, PassesCutEachContourAtEachPassDepth) {
  ASSERT_FALSE(Rs274Path().empty()) << kMissing;
  RouterJob job;
  job.choices.passes = true;
  job.design = "units mm\ndepth 8\nmove 0 0\nline 10 0\nline 10 10\nline 0 0\nmove 20 0\nline 30 0\n";
  TempDir dir;
  std::string error;
  int status = 0;
  Rs274Run run = PlotOnRouter(dir, job, &error, &status);
  ASSERT_EQ(status, 0) << error;
  ASSERT_EQ(run.process.status, 0) << run.process.err;
  // Each run of cuts at one depth: its depth and where it starts, in mm.
  Texts passes;
  bool in_cut = false;
  for (const MachineMove& m : run.moves) {
    bool cut = m.kind == MachineMove::kFeed && m.to.z < 0 && std::fabs(m.from.z - m.to.z) < 1e-9;
    if (cut && !in_cut) {
      char text[64];
      std::snprintf(text, sizeof text, "%.3f@%.3f", -m.to.z * 25.4, m.from.x * 25.4);
      passes.push_back(text);
    }
    in_cut = cut;
  }
  EXPECT_EQ(passes, (Texts{"3.175@0.000", "6.350@0.000", "8.001@0.000", "3.175@20.000", "6.350@20.000", "8.001@20.000"}));
}

// What no job can be cut with is reported once, and nothing is sent.
TEST(JobOptions, BadSettingsAreReportedAndNothingIsSent) {
  const struct {
    const char* name;
    RouterJob job;
    const char* error;
  } cases[] = {
      {"a tool larger than a shape", {ToolPath(ToolPathMode::Inside), "", "", "units mm\nmove 0 0\nline 4 0\nline 4 4\nline 0 4\nline 0 0\n"},
       "is larger than the shape around 2,2 mm"},
      {"a counter the tool does not fit", {ToolPath(ToolPathMode::Outside), "", "", "units mm\nmove 20 10\narc 20 10 10 10 ccw\nmove 12 10\narc 12 10 10 10 ccw\n"},
       "does not fit in the counter around 10,10 mm"},
      {"a step-over of 0", {ToolPath(ToolPathMode::Pocket), "1,0,5,4,0,0,0,1,0,0.635,0,0.635,0,0,0.3,0,0,0", "", kDesign}, "step-over"},
      {"a step-over above the diameter", {ToolPath(ToolPathMode::Pocket), "1,0,5,4,0,0,0,1,0,0.635,0,-0.1,0,0,0.3,0,0,0", "", kDesign},
       "at most the tool's diameter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string error;
    int status = 0;
    PlotOnRouter(dir, c.job, &error, &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_FALSE(FileExists(dir / "out.nc"));
  }
}

// Cut by colour: the layers in the order the dialog gives, a stop for the
// operator between them, each with the weed border (cut last) and the
// registration marks (cut first) where the job or the dialog's box asks
// for them.
TEST(JobOptions, ColourLayersGoOutInTheDialogsOrderWithTheirFrame) {
  ASSERT_FALSE(Rs274Path().empty()) << kMissing;
  const Texts border = {"-5.0,-5.0>15.0,-5.0", "15.0,-5.0>15.0,25.0", "15.0,25.0>-5.0,25.0", "-5.0,25.0>-5.0,-5.0"};
  const Texts marks = {"-20.0,-15.0>-10.0,-15.0", "-15.0,-20.0>-15.0,-10.0", "20.0,-15.0>30.0,-15.0",
                       "25.0,-20.0>25.0,-10.0", "-20.0,35.0>-10.0,35.0", "-15.0,30.0>-15.0,40.0"};
  const struct {
    const char* name;
    bool option;  // --registration-marks
    std::vector<const char*> script;
    bool marks_first, marks_second;
  } cases[] = {
      // Layer 2 (the second entry) first, then layer 1, then Exit.
      {"--registration-marks, whatever the box", true, {"select 104 1", "check 115 0", "click 1", "select 104 0", "click 1"}, true, true},
      {"the dialog's box", false, {"select 104 1", "check 115 1", "click 1", "select 104 0", "check 115 0", "click 1"}, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    for (const char* line : c.script) ASSERT_TRUE(QueueScriptLine(line, &error)) << error;
    RouterJob job;
    job.choices.by_colour = true;
    job.choices.weed_border_mm = 5.0;
    job.choices.registration_marks = c.option;
    job.design = "units mm\ndepth 1\nlayer 1\nmove 0 0\nline 10 0\nlayer 2\nmove 0 20\nline 10 20\n";
    TempDir dir;
    int status = 0;
    Rs274Run run = PlotOnRouter(dir, job, &error, &status);
    ASSERT_EQ(status, 0) << error;
    ASSERT_EQ(run.process.status, 0) << run.process.err;
    // The cuts between stops, by their start in the design's mm: the weed
    // border's corner is -5,-5; the marks are crosses 10 mm outside it.
    const double x0 = -5 - 10 - 5, y0 = x0;  // the job's corner: the lower-left mark's arm
    std::vector<Texts> runs(1);
    for (const MachineMove& m : run.moves) {
      if (m.kind == MachineMove::kStop) runs.emplace_back();
      if (m.kind != MachineMove::kFeed || m.to.z >= 0 || m.from.z >= 0) continue;
      char text[64];
      auto mm = [](double inches, double corner) { return std::round((inches * 25.4 + corner) * 10) / 10 + 0.0; };
      std::snprintf(text, sizeof text, "%.1f,%.1f>%.1f,%.1f", mm(m.from.x, x0), mm(m.from.y, y0), mm(m.to.x, x0), mm(m.to.y, y0));
      runs.back().push_back(text);
    }
    auto layer = [&](const char* cut, bool with_marks) {
      Texts t = with_marks ? marks : Texts{};
      t.push_back(cut);
      t.insert(t.end(), border.begin(), border.end());
      return t;
    };
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], layer("0.0,20.0>10.0,20.0", c.marks_first));
    EXPECT_EQ(runs[1], layer("0.0,0.0>10.0,0.0", c.marks_second));
  }
}

// The vinyl cutter's knife trails its commanded point by the blade offset:
// followed through the output, its tip keeps to the design within 0.05 mm,
// and a closed shape is cut past its start by the overcut.
TEST(JobOptions, TheKnifesTipFollowsTheDesign) {
  TempDir dir;
  const std::string base = dir / "base";
  CopyTree(ExampleBase(), base);
  // A square and a sharp triangle, in cm.
  WriteWholeFile(dir / "d.tsd", "move 0 0\nline 2 0\nline 2 2\nline 0 2\nline 0 0\nmove 3 0\nline 5 0\nline 3 0.5\nline 3 0\n");
  PlotOptions o;
  o.base_dir = base;
  o.device = 0;
  o.design = dir / "d.tsd";
  o.output = dir / "out.plt";
  o.choices.blade_offset_mm = 0.25;
  o.choices.overcut_mm = 1.0;
  std::string error;
  ASSERT_EQ(RunPlot(o, &error), 0) << error;
  const std::string hpgl = ReadWholeFile(o.output);
  // The knife: 400 units a cm; the tip is dragged toward each commanded
  // point, the blade's length behind it.
  const double d = 0.025;
  P tip{}, at{};
  bool down = false;
  double worst = 0;
  std::vector<P> ends;  // where the tip is when the knife lifts
  auto distance_to_design = [](P p) {
    const P square[] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, tri[] = {{3, 0}, {5, 0}, {3, 0.5}, {3, 0}};
    double best = 1e300;
    for (int k = 0; k < 4; ++k) best = std::min(best, SegmentDistance(p, square[k], square[k + 1]));
    for (int k = 0; k < 3; ++k) best = std::min(best, SegmentDistance(p, tri[k], tri[k + 1]));
    return best;
  };
  std::size_t pos = 0;
  int cuts = 0;
  while ((pos = hpgl.find_first_of("PU", pos)) != std::string::npos) {
    bool pd = hpgl.compare(pos, 2, "PD") == 0, pu = hpgl.compare(pos, 2, "PU") == 0;
    double x = 0, y = 0;
    if ((pd || pu) && std::sscanf(hpgl.c_str() + pos + 2, "%lf,%lf", &x, &y) == 2) {
      P to{x / 400, y / 400};
      if (pd && !down) {
        // The blade was turned at the last pen-up: the tip starts behind.
        double l = std::hypot(to.x - at.x, to.y - at.y);
        tip = l > 0 ? P{at.x - (to.x - at.x) / l * d, at.y - (to.y - at.y) / l * d} : at;
      }
      if (pd) {
        for (int k = 1; k <= 50; ++k) {
          P c{at.x + (to.x - at.x) * k / 50, at.y + (to.y - at.y) * k / 50};
          double l = std::hypot(c.x - tip.x, c.y - tip.y);
          if (l > d) tip = {c.x - (c.x - tip.x) / l * d, c.y - (c.y - tip.y) / l * d};
          worst = std::max(worst, distance_to_design(tip));
        }
        ++cuts;
      }
      if (pu && down) ends.push_back(tip);
      down = pd;
      at = to;
    }
    pos += 2;
  }
  EXPECT_GT(cuts, 10);
  EXPECT_LT(worst * 10, 0.05) << "mm off the design";
  ASSERT_FALSE(ends.empty());
  EXPECT_NEAR(ends[0].x, 0.1, 0.005) << "cm past the square's start";
  EXPECT_NEAR(ends[0].y, 0, 0.005);
}

}  // namespace

namespace {

// Every job option is in `plot --help`; a wrong value is a usage error.
TEST(JobOptions, PlotHelpListsEveryOptionAndWrongValuesAreRefused) {
  ProcessResult help = RunTesout({"plot", "--help"});
  ASSERT_EQ(help.status, 0);
  for (const char* option : {"--tool-path on|outside|inside|pocket", "--passes", "--blade-offset MM", "--overcut MM",
                             "--weed-border[=MARGIN_MM]", "--registration-marks", "--by-colour", "--layers L1,L2", "--sort",
                             "--start-point current|bottom|top|left|right", "--smoothing low|medium|high"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const std::vector<std::vector<std::string>> wrong = {
      {"--tool-path", "beside"}, {"--blade-offset", "-1"}, {"--layers", "1,,2"}, {"--weed-border=wide"},
      {"--start-point"}, {"--smoothing", "silky"}};
  for (std::vector<std::string> args : wrong) {
    SCOPED_TRACE(args[0]);
    args.insert(args.begin(), "plot");
    args.push_back(SourcePath("examples/base/designs/sign.tsd"));
    ProcessResult r = RunTesout(args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(args[1].substr(0, args[1].find('='))), std::string::npos) << r.err;
  }
}

}  // namespace
