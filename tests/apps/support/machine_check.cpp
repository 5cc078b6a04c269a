#include "support/machine_check.h"

#include <cmath>
#include <cstdio>

#include "pipeline/design_bounds.h"
#include "pipeline/design_reader.h"

namespace {

constexpr double kCmPerInch = 2.54;
constexpr double kTwoPi = 6.283185307179586;
// The host draws an arc as lines within 0.025 mm where it does not send arcs.
constexpr double kFlatteningInches = 0.025 / 25.4;

double Near(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance; }
bool NearXY(const Point3& a, double x, double y, double tolerance) {
  return Near(a.x, x, tolerance) && Near(a.y, y, tolerance);
}
double LengthXY(const Point3& a, const Point3& b) { return std::hypot(b.x - a.x, b.y - a.y); }

// Angle in [0, 2π).
double Turn(double a) {
  // fmod keeps the sign of its argument, so a negative remainder is moved up one turn: -π/2
  // becomes 3π/2.
  a = std::fmod(a, kTwoPi);
  return a < 0 ? a + kTwoPi : a;
}

// True when (x, y) lies on the design arc: on its circle and within its sweep.
bool OnArc(const DesignCut& c, double x, double y, double tolerance) {
  double r = std::hypot(c.from.x - c.cx, c.from.y - c.cy);
  if (!Near(std::hypot(x - c.cx, y - c.cy), r, tolerance) || r <= 0) return false;
  double a0 = std::atan2(c.from.y - c.cy, c.from.x - c.cx);
  double a1 = std::atan2(c.to.y - c.cy, c.to.x - c.cx);
  double ap = std::atan2(y - c.cy, x - c.cx);
  double sweep = c.clockwise ? Turn(a0 - a1) : Turn(a1 - a0);
  // Equal start and end angles mean a full circle, not an empty arc.
  if (sweep == 0) sweep = kTwoPi;
  double at = c.clockwise ? Turn(a0 - ap) : Turn(ap - a0);
  // The length tolerance as an angle on this circle. A point just before the start wraps to nearly
  // 2π, so the second test below accepts it. On a counterclockwise quarter from 1,0 to 0,1 around
  // 0,0 the sweep is π/2, and the point 0,-1 at 3π/2 is refused.
  double slack = tolerance / r;
  return at <= sweep + slack || at >= kTwoPi - slack;
}

// A straight piece of an arc the host drew as lines: both ends on the arc,
// the middle no farther inside than the flattening allows.
bool PieceOfArc(const MachineMove& m, const DesignCut& c, double tolerance) {
  if (!OnArc(c, m.from.x, m.from.y, tolerance) || !OnArc(c, m.to.x, m.to.y, tolerance)) return false;
  double r = std::hypot(c.from.x - c.cx, c.from.y - c.cy);
  // The middle of a chord lies inside the circle by the chord error. Testing it refuses a line
  // that cuts across the arc although both its ends are on it.
  double mid = std::hypot((m.from.x + m.to.x) / 2 - c.cx, (m.from.y + m.to.y) / 2 - c.cy);
  return mid <= r + tolerance && mid >= r - kFlatteningInches - 2 * tolerance;
}

bool AtDepth(const MachineMove& m, const DesignCut& c, double tolerance) {
  if (c.three_d) return Near(m.to.z, c.to.z, tolerance);
  // A flat cut must hold its depth at both ends, so a sloping move cannot pass for one.
  return Near(m.from.z, c.to.z, tolerance) && Near(m.to.z, c.to.z, tolerance);
}

bool Matches(const MachineMove& m, const DesignCut& c, double tolerance) {
  if (!AtDepth(m, c, tolerance)) return false;
  // An arc motion matches only a design arc of the same direction. The centre gets twice the
  // tolerance of the end points.
  if (m.kind == MachineMove::kArc) {
    return c.arc && m.clockwise == c.clockwise && NearXY(m.from, c.from.x, c.from.y, tolerance) &&
           NearXY(m.to, c.to.x, c.to.y, tolerance) && Near(m.cx, c.cx, 2 * tolerance) && Near(m.cy, c.cy, 2 * tolerance);
  }
  // A design arc may also be cut as straight pieces, each of which matches the whole arc on its
  // own.
  if (c.arc) return PieceOfArc(m, c, tolerance);
  return NearXY(m.from, c.from.x, c.from.y, tolerance) && NearXY(m.to, c.to.x, c.to.y, tolerance);
}

// The design cut a machine cut makes: one not yet made first (a path cut
// twice at one depth matches either), -1 for none.
int FindCut(const MachineMove& m, const std::vector<DesignCut>& cuts, const std::vector<bool>& made, double tolerance) {
  int found = -1;
  for (std::size_t k = 0; k < cuts.size(); ++k) {
    if (!Matches(m, cuts[k], tolerance)) continue;
    if (!made[k]) return static_cast<int>(k);
    // Remembers a cut already made as second choice. The later pieces of a flattened arc need
    // this, since the first piece has already ticked the arc off.
    if (found < 0) found = static_cast<int>(k);
  }
  return found;
}

std::string Describe(const DesignCut& c) {
  char text[160];
  std::snprintf(text, sizeof text, "%s from %.4f,%.4f to %.4f,%.4f at Z%.4f", c.arc ? "arc" : "line", c.from.x,
                c.from.y, c.to.x, c.to.y, c.to.z);
  return text;
}

bool SameFeed(double actual, double expected) { return std::fabs(actual - expected) < 1.0; }

// The strict controllers' arc check: the end may lie off the start's circle
// by 0.005 mm or by 0.1 % of the radius, not by more than both.
bool ArcCloses(const MachineMove& m) {
  double r1 = std::hypot(m.from.x - m.cx, m.from.y - m.cy);
  double r2 = std::hypot(m.to.x - m.cx, m.to.y - m.cy);
  double miss = std::fabs(r1 - r2);
  // Either limit is enough. Up to a radius of 5 mm the fixed 0.005 mm is the wider one; at 25.4 mm
  // the share of the radius allows 0.0254 mm.
  return miss <= 0.005 / 25.4 || miss <= 0.001 * std::fmax(r1, r2);
}

// The walk over the machine's motions, with what it has seen so far.
class Checker {
 public:
  // The cuts are held by reference, so the caller's vector must outlive the checker.
  Checker(const std::vector<DesignCut>& cuts, const MachineTraits& traits)
      : cuts_(cuts), traits_(traits), made_(cuts.size(), false) {}

  void Take(const MachineMove& m) {
    last_ = m.to;
    switch (m.kind) {
      case MachineMove::kSpindleOn: on_ = true; break;
      case MachineMove::kSpindleOff:
        if (m.to.z <= 0) Fault("spindle stopped with the tool in the material: " + m.source);
        on_ = false;
        break;
      case MachineMove::kStop:
        if (on_) Fault("stop for the operator with the spindle running: " + m.source);
        if (m.to.z <= 0) Fault("stop for the operator with the tool in the material: " + m.source);
        // Remembered until the next recognised cut, which uses it up; travels and plunges in
        // between do not clear it.
        stopped_ = true;
        break;
      case MachineMove::kEnd:
        if (on_) Fault("program ends with the spindle running: " + m.source);
        if (m.to.z <= 0) Fault("program ends with the tool in the material: " + m.source);
        ended_ = true;
        break;
      case MachineMove::kTraverse:
        // A travel must end above the surface. It may start in the material only when it goes
        // straight up: from Z-0.1 to Z0.2 is accepted at one XY position, but not with a sideways
        // shift.
        if (m.to.z <= 0 || (LengthXY(m.from, m.to) > traits_.tolerance && m.from.z <= 0)) {
          Fault("travel at or below the surface: " + m.source);
        }
        break;
      case MachineMove::kFeed:
      case MachineMove::kArc: Motion(m); break;
    }
  }

  std::vector<std::string> Finish() {
    if (traits_.spindle && !ended_) Fault("no program end");
    // Without a spindle a missing end mark is accepted as long as the last height is above the
    // surface. If the mark was there, its height has been checked already.
    if (!traits_.spindle && !ended_ && last_.z <= 0) Fault("the job ends with the tool in the material");
    for (std::size_t k = 0; k < cuts_.size(); ++k) {
      // A line shorter than the tolerance asks for nothing to be cut. An arc with equal ends is a
      // full circle and must be made.
      bool nothing = LengthXY(cuts_[k].from, cuts_[k].to) <= traits_.tolerance && !cuts_[k].arc;
      if (!made_[k] && !nothing) Fault("design cut never made: " + Describe(cuts_[k]));
    }
    return faults_;
  }

 private:
  void Fault(const std::string& text) { faults_.push_back(text); }

  // A move along Z alone: a plunge (its feed is the next cut's Z feed) or a lift.
  void AlongZ(const MachineMove& m) {
    if (std::fabs(m.to.z - m.from.z) <= traits_.tolerance) return;
    if (m.to.z < m.from.z) {
      if (traits_.spindle && !on_ && m.to.z < 0) Fault("plunge without the spindle: " + m.source);
      // The plunge is kept, not judged, because the feed it should have is known only once the
      // following cut is found. Of several plunges in a row the last one counts.
      plunge_ = m;
      plunge_pending_ = true;
    } else if (traits_.feeds && last_z_feed_ > 0 && !SameFeed(m.feed, last_z_feed_)) {
      Fault("lift at another feed than its tool's Z feed: " + m.source);
    }
  }

  void Motion(const MachineMove& m) {
    if (m.kind == MachineMove::kArc && !ArcCloses(m)) Fault("arc start and end radius differ: " + m.source);
    // Feed moves without XY travel are sorted out before the search, since a plunge or lift is no
    // cut of the design. A full circle also ends where it starts, but it is an arc and goes on.
    if (m.kind == MachineMove::kFeed && LengthXY(m.from, m.to) <= traits_.tolerance) {
      AlongZ(m);
      return;
    }
    int k = FindCut(m, cuts_, made_, traits_.tolerance);
    // An unknown cut leaves the state alone, so a pending plunge or stop still applies to the next
    // cut that is recognised.
    if (k < 0) {
      Fault("cut not in the design at its depth: " + m.source);
      return;
    }
    made_[k] = true;
    const DesignCut& c = cuts_[k];
    if (traits_.spindle && !on_) Fault("cut without the spindle: " + m.source);
    if (traits_.feeds && !SameFeed(m.feed, c.xy_feed)) Fault("cut at another feed than its tool's: " + m.source);
    if (traits_.feeds && plunge_pending_ && !SameFeed(plunge_.feed, c.z_feed)) {
      Fault("plunge at another feed than its tool's Z feed: " + plunge_.source);
    }
    plunge_pending_ = false;
    // The first cut with a tool line also needs a stop, because last_tool_ starts at -1. Cuts
    // before any tool line need none.
    if (traits_.spindle && c.tool != last_tool_ && c.tool >= 0 && !stopped_) {
      Fault("new tool without a stop for the operator: " + m.source);
    }
    last_tool_ = c.tool;
    last_z_feed_ = c.z_feed;
    stopped_ = false;
  }

  const std::vector<DesignCut>& cuts_;
  MachineTraits traits_;
  std::vector<bool> made_;
  std::vector<std::string> faults_;
  bool on_ = false, stopped_ = false, ended_ = false, plunge_pending_ = false;
  MachineMove plunge_;
  int last_tool_ = -1;
  double last_z_feed_ = 0;
  Point3 last_;
};

}  // namespace

bool ReadDesignCuts(const std::string& path, double default_xy, double default_z, std::vector<DesignCut>* cuts,
                    std::string* error) {
  DesignBounds bounds;
  // The whole design is scanned first, because every coordinate is shifted by its lower-left
  // corner: with min_x at 2 cm, x = 4.54 cm becomes 1 inch.
  if (!ScanDesign(path, &bounds, error)) return false;
  DesignReader reader;
  if (!reader.Open(path)) {
    *error = reader.error();
    return false;
  }
  auto x_of = [&](double cm) { return (cm - bounds.min_x) / kCmPerInch; };
  auto y_of = [&](double cm) { return (cm - bounds.min_y) / kCmPerInch; };
  // Flat cuts take their height from depth and 3-D lines from z3. The two are kept apart, so a
  // depth command does not move the start of the next 3-D line.
  double at_x = 0, at_y = 0, depth = 0, z3 = 0;
  double xy_feed = default_xy, z_feed = default_z;
  int tool = -1;
  DesignCommand c;
  while (reader.Next(&c)) {
    // Filled in before the command is known, with the feeds and tool in force so far; commands
    // that cut nothing just drop it.
    DesignCut cut;
    cut.xy_feed = xy_feed;
    cut.z_feed = z_feed;
    cut.tool = tool;
    cut.from = {x_of(at_x), y_of(at_y), -depth / kCmPerInch};
    cut.to = {x_of(c.x), y_of(c.y), -depth / kCmPerInch};
    switch (c.op) {
      case DesignOp::Move: break;
      case DesignOp::Line: cuts->push_back(cut); break;
      case DesignOp::Arc:
        cut.arc = true;
        // An arc brings its own start point, which replaces the tracked position.
        cut.from = {x_of(c.start_x), y_of(c.start_y), cut.to.z};
        cut.cx = x_of(c.cx);
        cut.cy = y_of(c.cy);
        cut.clockwise = c.clockwise;
        cuts->push_back(cut);
        break;
      case DesignOp::Line3d:
        cut.three_d = true;
        // A 3-D line starts at the height where the previous one ended, or at the surface for the
        // first.
        cut.from.z = -z3 / kCmPerInch;
        cut.to.z = -c.z / kCmPerInch;
        z3 = c.z;
        cuts->push_back(cut);
        break;
      case DesignOp::Depth: depth = c.depth; break;
      case DesignOp::Tool:
        ++tool;
        // Speeds per second become inches per minute: 2.54 gives 60. A speed of zero or less keeps
        // the feed in force.
        if (c.xy_speed > 0) xy_feed = c.xy_speed * 60 / kCmPerInch;
        if (c.z_speed > 0) z_feed = c.z_speed * 60 / kCmPerInch;
        break;
      case DesignOp::Pen:
      case DesignOp::Material:
      case DesignOp::Layer: break;
    }
    if (c.op == DesignOp::Move || c.op == DesignOp::Line || c.op == DesignOp::Arc || c.op == DesignOp::Line3d) {
      at_x = c.x;
      at_y = c.y;
    }
  }
  *error = reader.error();
  return error->empty();
}

std::vector<std::string> CheckMachineMoves(const std::vector<MachineMove>& moves, const std::vector<DesignCut>& cuts,
                                           const MachineTraits& traits) {
  Checker checker(cuts, traits);
  for (const MachineMove& m : moves) checker.Take(m);
  return checker.Finish();
}

bool Spoil(const SpoiledCase& c, std::string* right) {
  if (*c.from == '\0') return true;
  // Only the first occurrence is replaced, so the text must be long enough to pick the intended
  // place.
  std::size_t at = right->find(c.from);
  if (at == std::string::npos) return false;
  right->replace(at, std::string(c.from).size(), c.to);
  return true;
}
