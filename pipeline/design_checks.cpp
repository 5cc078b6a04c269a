// The physical limits of a design's values and the arc end point check
// (DesignReader::CheckRanges).
#include <cmath>
#include <cstdio>
#include <string>

#include "pipeline/design_reader.h"

namespace {

// A number for a message, in at most six significant digits.
std::string Shown(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

// False with *what when v lies outside lo..hi; zero_keeps: 0 is allowed too.
bool InRange(double v, double lo, double hi, bool zero_keeps, const std::string& name, const char* unit,
             std::string* what) {
  if ((zero_keeps && v == 0) || (v >= lo && v <= hi)) return true;
  std::string with_unit = *unit != '\0' ? std::string(" ") + unit : "";
  *what = name + " " + Shown(v) + with_unit + " is outside " + Shown(lo) + ".." + Shown(hi) + with_unit;
  if (zero_keeps) *what += " (0 keeps the device's value)";
  return false;
}

// The end point must lie on the circle through the start point around the
// centre, or every controller refuses the arc the device is sent.
bool ArcEndOnCircle(const DesignCommand& c, std::string* what) {
  double r_start = std::hypot(c.start_x - c.cx, c.start_y - c.cy);
  double r_end = std::hypot(c.x - c.cx, c.y - c.cy);
  double tolerance = std::fmax(DesignReader::kArcToleranceCm, DesignReader::kArcToleranceRatio * r_start);
  double off = std::fabs(r_end - r_start);
  if (off <= tolerance) return true;
  *what = "arc end point lies " + Shown(off * 10) + " mm off the circle through the start point (radius " +
          Shown(r_start * 10) + " mm; at most " + Shown(tolerance * 10) + " mm)";
  return false;
}

}  // namespace

bool DesignReader::CheckRanges(const DesignCommand& c, std::string* what) const {
  switch (c.op) {
    case DesignOp::Arc:
      return ArcEndOnCircle(c, what);
    case DesignOp::Line3d:
      return InRange(c.z, -kMaxDepthCm, kMaxDepthCm, false, "line3d Z", "cm", what);
    case DesignOp::Depth:
      return InRange(c.depth, -kMaxDepthCm, kMaxDepthCm, false, "depth", "cm", what);
    case DesignOp::Material:
      return InRange(c.thickness, 0, kMaxThicknessCm, false, "material thickness", "cm", what);
    case DesignOp::Tool:
      return InRange(c.xy_speed, kMinSpeed, kMaxSpeed, true, "tool XYSPEED", "cm/s", what) &&
             InRange(c.z_speed, kMinSpeed, kMaxSpeed, true, "tool ZSPEED", "cm/s", what) &&
             InRange(c.w_speed, 0, kMaxSpindleSpeed, false, "tool WSPEED", "", what) &&
             InRange(c.dwell, 0, kMaxDwell, false, "tool DWELL", "s", what);
    default:
      return true;
  }
}
