// DXF entities in their own planes (extrusion 0,0,-1, as CAD programs write
// mirrored parts) read by the DXF reader and by an independent DXF library
// (python3-ezdxf, its own reading of each entity in world coordinates):
// every point of one lies within 0.05 mm of the other's outline.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "pipeline/arc_geometry.h"
#include "pipeline/formats/design_input.h"
#include "support/e2e_process.h"

namespace {

constexpr double kToleranceCm = 0.005;

// Mirrored by their extrusion: a circle, an arc, a polyline with a bulge, an
// ellipse's half and an insert of a block; beside them the same drawn plainly.
const char kDrawing[] =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$INSUNITS\n70\n4\n0\nENDSEC\n"
    "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nmark\n70\n0\n10\n0\n20\n0\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n"
    "0\nARC\n8\n0\n10\n0\n20\n0\n40\n3\n50\n0\n51\n120\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nCIRCLE\n8\n0\n10\n-20\n20\n10\n40\n5\n210\n0\n220\n0\n230\n-1\n"
    "0\nARC\n8\n0\n10\n-50\n20\n10\n40\n8\n50\n10\n51\n100\n210\n0\n220\n0\n230\n-1\n"
    "0\nLWPOLYLINE\n100\nAcDbEntity\n8\n0\n100\nAcDbPolyline\n90\n4\n70\n1\n210\n0\n220\n0\n230\n-1\n"
    "10\n-10\n20\n20\n10\n-60\n20\n20\n42\n0.5\n10\n-60\n20\n40\n10\n-10\n20\n40\n"
    "0\nELLIPSE\n8\n0\n10\n80\n20\n30\n30\n0\n11\n10\n21\n4\n31\n0\n40\n0.5\n41\n0.3\n42\n2.5\n210\n0\n220\n0\n230\n-1\n"
    "0\nINSERT\n8\n0\n2\nmark\n10\n-100\n20\n50\n50\n30\n210\n0\n220\n0\n230\n-1\n"
    "0\nARC\n8\n0\n10\n50\n20\n60\n40\n8\n50\n10\n51\n100\n"
    "0\nINSERT\n8\n0\n2\nmark\n10\n100\n20\n50\n50\n30\n"
    "0\nENDSEC\n0\nEOF\n";

// Prints each entity's outline in world coordinates, one line of x,y points.
const char kEzdxfScript[] =
    "import sys, ezdxf\n"
    "from ezdxf import path\n"
    "from ezdxf.disassemble import recursive_decompose\n"
    "doc = ezdxf.readfile(sys.argv[1])\n"
    "for e in recursive_decompose(doc.modelspace()):\n"
    "    p = path.make_path(e)\n"
    "    print(' '.join('%.6f,%.6f' % (v.x, v.y) for v in p.flattening(0.0005)))\n";

using Polyline = std::vector<Point2>;

double DistanceToSegment(Point2 p, Point2 a, Point2 b) {
  double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double DistanceToOutline(Point2 p, const std::vector<Polyline>& lines) {
  double best = 1e9;
  for (const Polyline& l : lines) {
    for (std::size_t i = 0; i + 1 < l.size(); ++i) best = std::min(best, DistanceToSegment(p, l[i], l[i + 1]));
    if (l.size() == 1) best = std::min(best, std::hypot(p.x - l[0].x, p.y - l[0].y));
  }
  return best;
}

// The reader's outline (cm), arcs drawn finely.
std::vector<Polyline> ReaderOutline(const std::string& path) {
  std::vector<Polyline> lines;
  std::string error;
  std::unique_ptr<DesignStream> stream = OpenDesignStream(path, DesignReadOptions{}, &error);
  EXPECT_NE(stream, nullptr) << error;
  if (stream == nullptr) return lines;
  DesignCommand c;
  std::vector<Point2> points;
  while (stream->Next(&c)) {
    if (c.op == DesignOp::Move) lines.push_back({{c.x, c.y}});
    if (c.op == DesignOp::Line && !lines.empty()) lines.back().push_back({c.x, c.y});
    if (c.op == DesignOp::Arc && !lines.empty()) {
      FlattenArc(MakeArcRecord(c.start_x, c.start_y, c.x, c.y, c.cx, c.cy, c.clockwise), 0.0005, &points);
      lines.back().insert(lines.back().end(), points.begin(), points.end());
    }
  }
  EXPECT_EQ(stream->error(), "");
  return lines;
}

TEST(DxfEzdxf, EntitiesInMirroredPlanesAreWhereEzdxfPutsThem) {
  if (access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "python3 is missing";
  TempDir dir;
  const std::string drawing = dir / "mirrored.dxf", script = dir / "outline.py";
  WriteWholeFile(drawing, kDrawing);
  WriteWholeFile(script, kEzdxfScript);
  ProcessResult r = RunProcess("/usr/bin/python3", {script, drawing});
  if (r.exited && r.status != 0 && r.err.find("No module named 'ezdxf'") != std::string::npos) {
    GTEST_SKIP() << "python3-ezdxf is missing (scripts/deps.sh installs it)";
  }
  ASSERT_TRUE(r.exited && r.status == 0) << r.err;
  std::vector<Polyline> reference;
  std::istringstream in(r.out);
  for (std::string line; std::getline(in, line);) {
    std::istringstream points(line);
    Polyline l;
    for (std::string p; points >> p;) {
      double x = 0, y = 0;
      ASSERT_EQ(std::sscanf(p.c_str(), "%lf,%lf", &x, &y), 2) << p;
      l.push_back({x / 10, y / 10});  // mm to cm
    }
    if (!l.empty()) reference.push_back(l);
  }
  ASSERT_EQ(reference.size(), 9u) << r.out;

  std::vector<Polyline> read = ReaderOutline(drawing);
  ASSERT_FALSE(read.empty());
  long points = 0;
  for (const Polyline& l : read) {
    for (Point2 p : l) {
      ++points;
      EXPECT_LE(DistanceToOutline(p, reference), kToleranceCm) << p.x << " " << p.y;
    }
  }
  for (const Polyline& l : reference) {
    for (Point2 p : l) EXPECT_LE(DistanceToOutline(p, read), kToleranceCm) << p.x << " " << p.y;
  }
  EXPECT_GT(points, 50);
}

}  // namespace
