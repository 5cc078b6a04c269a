#include "pipeline/design_player.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "pipeline/contour_buffer.h"
#include "pipeline/design_reader.h"
#include "pipeline/pass_plan.h"
#include "pipeline/formats/design_format.h"
#include "pipeline/formats/design_input.h"
#include "tesout/job.h"
#include "tesout/output.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::size_t g_contour_memory_steps = ContourBuffer::kDefaultMemorySteps;

// The library's own entry points: what a job sends.
class LibraryTarget : public PlayTarget {
 public:
  void MoveTo(Point2 p) override { DEV_PlotMoveTo(&p.x, &p.y); }
  void LineTo(Point2 p) override { DEV_PlotLineTo(&p.x, &p.y); }
  bool ArcTo(HostArcRecord& arc) override { return DEV_PlotArcTo(&arc) != 0; }
  void Line3dTo(Point2 p, double z) override { DEV_Plot3dTo(&p.x, &p.y, &z); }
  void Set3dMode(bool on) override { DEV_Set3dMode(on ? 1 : 0); }
  void ChangeDepth(double depth_cm) override { DEV_ChangeDepthCm(0, 0, depth_cm); }
  void ChangePen(int pen) override { DEV_ChangePen(pen, 0); }
  void ChangeTool(const void* tool, const void* speeds, const void* material) override {
    DEV_ChangeTool(const_cast<void*>(tool), const_cast<void*>(speeds), const_cast<void*>(material));
  }
};

LibraryTarget g_library_target;
PlayTarget* g_target = &g_library_target;

bool IsContourStep(DesignOp op) { return op == DesignOp::Line || op == DesignOp::Arc || op == DesignOp::Line3d; }

// The records DEV_ChangeTool reads; only the fields named are used.
struct ToolBlock {
  char reserved[32];
  char name[92];        // offset 32
  int32_t identifier;   // offset 124
  int32_t turret;       // offset 128
  char tail[12];
};
static_assert(sizeof(ToolBlock) == 144);
static_assert(offsetof(ToolBlock, name) == 32);
static_assert(offsetof(ToolBlock, identifier) == 124);
static_assert(offsetof(ToolBlock, turret) == 128);

struct SpeedsRecord {
  double reserved;
  double xy_speed;  // offset 8
  double z_speed;   // offset 16
  double w_speed;   // offset 24
  double dwell;     // offset 32
};
static_assert(offsetof(SpeedsRecord, dwell) == 32);

struct MaterialRecord {
  char name[80];       // offset 0
  int32_t identifier;  // offset 80
  int32_t reserved;
  double thickness;    // offset 88, cm
};
static_assert(offsetof(MaterialRecord, identifier) == 80);
static_assert(offsetof(MaterialRecord, thickness) == 88);

class Player {
 public:
  Player(const DesignBounds& b, const Placement& p, PlayStats* s, void (*progress)(long))
      : bounds_(b), place_(p), stats_(s), progress_(progress), contour_(g_contour_memory_steps) {
    if (p.default_depth_cm > 0) ChangeDepth(p.default_depth_cm);
  }

  // Plays one command of the design; a contour cut in passes is cut again
  // for its later passes when the next command ends it. False with error()
  // when a long contour cannot be kept for them.
  bool Play(const DesignCommand& c);
  // Cuts the later passes of the last contour (unless cut_passes is false:
  // the design could not be read to its end) and leaves 3-D mode when the
  // design ended in it; nothing follows to be cut at the design's depth.
  bool Finish(bool cut_passes);
  const std::string& error() const { return error_; }

 private:
  Point2 Place(double x, double y) const;
  bool ReversesArcs() const { return place_.mirror != place_.swap_axes; }
  bool InsideClip(Point2 p) const {
    return p.x >= place_.clip_x0 && p.x <= place_.clip_x1 && p.y >= place_.clip_y0 && p.y <= place_.clip_y1;
  }
  void Perform(const DesignCommand& c);
  void MoveTo(Point2 p);
  void LineTo(Point2 p);
  bool ClipLine(Point2 from, Point2 to, double* t0, double* t1) const;
  bool AtSent(Point2 p) const;           // p is where the tool was last sent
  void Segment(Point2 from, Point2 to);  // clipped line
  void Arc(const DesignCommand& c);
  void DeviceArc(const HostArcRecord& arc);
  void FlattenedArc(const HostArcRecord& arc);
  void Line3d(const DesignCommand& c);
  void ChangeTool(const DesignCommand& c);
  void ChangeDepth(double depth_cm);
  void LayerDepth(const DesignCommand& c);
  // 3-D moves reach the device only in 3-D mode; 2-D primitives leave it.
  void Set3d(bool on);
  // Contours cut in passes: the first pass goes out as the design is read,
  // the others are replayed from the contour buffer when the contour ends.
  void BeginContour();
  bool EndContour();
  void StartPass(int pass);

  const DesignBounds& bounds_;
  const Placement& place_;
  PlayStats* stats_;
  void (*progress_)(long);
  Point2 design_pos_{};   // design coordinates of the current point
  Point2 sent_{};         // world position last sent
  bool sent_valid_ = false;
  bool mode_3d_ = false;
  bool has_depth_ = false;  // the design asked for a cutting depth
  double depth_cm_ = 0;     // the last depth it asked for
  double z_pos_ = 0;        // cm: the design's Z at design_pos_ (0 outside a run of 3-D lines)
  double cut_depth_cm_ = 0;  // the depth 2-D cuts go at now: the design's, or the pass's
  PassPlan plan_;            // of the library tool in use at the design's depth
  ContourBuffer contour_;    // the contour being cut in passes
  bool in_contour_ = false;
  Point2 contour_start_{};   // design coordinates
  int pass_ = 0;             // the pass being cut (1-based), 0 outside a contour cut in passes
  std::string error_;
  std::vector<Point2> points_;
};

Point2 Player::Place(double x, double y) const {
  double rx = x - bounds_.min_x;
  double ry = y - bounds_.min_y;
  if (place_.mirror) rx = bounds_.width() - rx;
  if (place_.swap_axes) std::swap(rx, ry);
  return {rx + place_.offset_x, ry + place_.offset_y};
}

void Player::MoveTo(Point2 p) {
  g_target->MoveTo(p);
  sent_ = p;
  sent_valid_ = true;
}

void Player::LineTo(Point2 p) {
  g_target->LineTo(p);
  sent_ = p;
  sent_valid_ = true;
}

// The part of from-to inside the clip rectangle (Liang-Barsky): the line's
// parameters t0 <= t1 where it enters and leaves; false when it misses.
bool Player::ClipLine(Point2 from, Point2 to, double* t0, double* t1) const {
  *t0 = 0;
  *t1 = 1;
  double dx = to.x - from.x, dy = to.y - from.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {from.x - place_.clip_x0, place_.clip_x1 - from.x, from.y - place_.clip_y0,
                       place_.clip_y1 - from.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > *t1) return false;
      if (t > *t0) *t0 = t;
    } else {
      if (t < *t0) return false;
      if (t < *t1) *t1 = t;
    }
  }
  return true;
}

bool Player::AtSent(Point2 p) const {
  return sent_valid_ && std::fabs(p.x - sent_.x) <= 1e-9 && std::fabs(p.y - sent_.y) <= 1e-9;
}

// Draws the part of from-to inside the clip rectangle.
void Player::Segment(Point2 from, Point2 to) {
  if (!place_.clip) {
    LineTo(to);
    return;
  }
  double t0 = 0, t1 = 1;
  if (!ClipLine(from, to, &t0, &t1)) return;
  double dx = to.x - from.x, dy = to.y - from.y;
  Point2 a{from.x + t0 * dx, from.y + t0 * dy};
  Point2 b{from.x + t1 * dx, from.y + t1 * dy};
  if (!AtSent(a)) MoveTo(a);
  LineTo(b);
}

void Player::Arc(const DesignCommand& c) {
  Point2 s = Place(c.start_x, c.start_y);
  Point2 e = Place(c.x, c.y);
  Point2 m = Place(c.cx, c.cy);
  bool clockwise = ReversesArcs() ? !c.clockwise : c.clockwise;
  HostArcRecord arc = MakeArcRecord(s.x, s.y, e.x, e.y, m.x, m.y, clockwise);
  if (!place_.device_arcs || place_.clip) {
    FlattenedArc(arc);
    return;
  }
  // A device takes no arc that ends where it starts: a whole circle goes
  // out as its two halves.
  if (std::fabs(std::fabs(arc.Sweep) - 2 * kPi) < 1e-12) {
    Point2 opposite{2 * m.x - s.x, 2 * m.y - s.y};
    DeviceArc(MakeArcRecord(s.x, s.y, opposite.x, opposite.y, m.x, m.y, clockwise));
    DeviceArc(MakeArcRecord(opposite.x, opposite.y, e.x, e.y, m.x, m.y, clockwise));
    return;
  }
  DeviceArc(arc);
}

// An arc the device draws, or lines where it refuses it.
void Player::DeviceArc(const HostArcRecord& arc) {
  HostArcRecord sent = arc;
  if (g_target->ArcTo(sent)) {
    sent_ = {arc.EndX, arc.EndY};
    sent_valid_ = true;
    return;
  }
  FlattenedArc(arc);
}

// The arc in lines, drawn by the host (clipped to a tile).
void Player::FlattenedArc(const HostArcRecord& arc) {
  ++stats_->arcs_flattened;
  FlattenArc(arc, place_.flatten_tolerance_cm, &points_);
  Point2 from{arc.StartX, arc.StartY};
  for (const Point2& p : points_) {
    Segment(from, p);
    from = p;
  }
}

void Player::Set3d(bool on) {
  if (on == mode_3d_) return;
  g_target->Set3dMode(on);
  mode_3d_ = on;
  // The mode switch brings the tool to the surface and forgets the depth
  // asked for: the 2-D lines after a 3-D run are cut at the design's depth
  // (or the pass's).
  if (!on && has_depth_) g_target->ChangeDepth(cut_depth_cm_);
}

void Player::Line3d(const DesignCommand& c) {
  Point2 to = Place(c.x, c.y);
  double z = c.z;
  // A pass before the last goes no deeper than its depth.
  if (pass_ > 0 && pass_ < plan_.count) z = std::min(z, cut_depth_cm_);
  double from_z = z_pos_;
  z_pos_ = z;
  if (!place_.clip) {
    // A run that starts after a travel has the tool at the lift height: it
    // goes down at the run's first point to the Z there before it cuts on,
    // unless the line is that plunge itself.
    Point2 from = Place(design_pos_.x, design_pos_.y);
    bool plunge = !mode_3d_ && !(std::fabs(from.x - to.x) <= 1e-9 && std::fabs(from.y - to.y) <= 1e-9);
    Set3d(true);
    if (plunge) g_target->Line3dTo(from, from_z);
    g_target->Line3dTo(to, z);
    sent_ = to;
    sent_valid_ = true;
    return;
  }
  // In a tile only the part inside it is cut. Where the line enters it away
  // from where the tool is (a new contour, or one coming back into the tile)
  // the tool leaves the material, travels there and goes down: it never cuts
  // across from where it left the tile.
  Point2 from = Place(design_pos_.x, design_pos_.y);
  double t0 = 0, t1 = 1;
  if (!ClipLine(from, to, &t0, &t1)) return;
  double dx = to.x - from.x, dy = to.y - from.y, dz = z - from_z;
  Point2 a{from.x + t0 * dx, from.y + t0 * dy};
  Point2 b{from.x + t1 * dx, from.y + t1 * dy};
  double za = from_z + t0 * dz, zb = from_z + t1 * dz;
  if (!mode_3d_ || !AtSent(a)) {
    Set3d(false);
    if (!AtSent(a)) MoveTo(a);
    Set3d(true);
    g_target->Line3dTo(a, za);
  }
  g_target->Line3dTo(b, zb);
  sent_ = b;
  sent_valid_ = true;
}

void Player::ChangeTool(const DesignCommand& c) {
  ToolBlock tool{};
  std::strncpy(tool.name, c.name.c_str(), sizeof tool.name - 1);
  tool.identifier = c.number;
  tool.turret = c.turret;
  SpeedsRecord speeds{};
  speeds.xy_speed = c.xy_speed;
  speeds.z_speed = c.z_speed;
  speeds.w_speed = c.w_speed;
  speeds.dwell = c.dwell;
  g_target->ChangeTool(&tool, &speeds, nullptr);
  // The design's depth was held back for the passes of the last tool; a
  // tool that cuts in one pass is asked for it now.
  bool held = plan_.count > 1;
  plan_ = MakePassPlan(c.library_tool != 0 ? c.pass_depth : 0, has_depth_ ? depth_cm_ : 0);
  if (held && plan_.count == 1) g_target->ChangeDepth(depth_cm_);
}

void Player::ChangeDepth(double depth_cm) {
  has_depth_ = true;
  depth_cm_ = cut_depth_cm_ = depth_cm;
  plan_ = MakePassPlan(plan_.per_pass_cm, depth_cm);
  // In passes each contour asks for the depth of its pass.
  if (plan_.count == 1) g_target->ChangeDepth(depth_cm);
}

void Player::Perform(const DesignCommand& c) {
  // A run of 3-D lines ends at the next other command, before its depth,
  // pen or tool request: leaving 3-D mode brings the tool to the surface.
  if (c.op != DesignOp::Line3d && c.op != DesignOp::Layer) Set3d(false);
  switch (c.op) {
    case DesignOp::Move:
      if (!place_.clip) MoveTo(Place(c.x, c.y));
      break;
    case DesignOp::Line:
      Segment(Place(design_pos_.x, design_pos_.y), Place(c.x, c.y));
      break;
    case DesignOp::Arc:
      Arc(c);
      break;
    case DesignOp::Line3d:
      Line3d(c);
      break;
    case DesignOp::Pen:
      g_target->ChangePen(c.number);
      break;
    case DesignOp::Depth:
      ChangeDepth(c.depth);
      break;
    case DesignOp::Tool:
      ChangeTool(c);
      break;
    case DesignOp::Material: {
      MaterialRecord material{};
      std::strncpy(material.name, c.name.c_str(), sizeof material.name - 1);
      material.identifier = c.number;
      material.thickness = c.thickness;
      g_target->ChangeTool(nullptr, nullptr, &material);
      break;
    }
    case DesignOp::Layer:
      g_target->ChangeLayer(c.number, c.rgb);
      LayerDepth(c);
      break;
  }
  if (c.op == DesignOp::Move || IsContourStep(c.op)) design_pos_ = {c.x, c.y};
  if (c.op != DesignOp::Line3d && c.op != DesignOp::Layer) z_pos_ = 0;
}

// A layer the read options give a depth is cut at that depth, as if the
// design asked for it there.
void Player::LayerDepth(const DesignCommand& c) {
  const std::map<std::string, double>& depths = CurrentDesignReadOptions().layer_depth_cm;
  if (depths.empty()) return;
  auto found = depths.find(c.name.empty() ? std::to_string(c.number) : c.name);
  if (found == depths.end()) return;
  Set3d(false);
  ChangeDepth(found->second);
}

void Player::BeginContour() {
  in_contour_ = true;
  contour_start_ = design_pos_;
  pass_ = 1;
  cut_depth_cm_ = plan_.DepthOf(1);
  // In 3-D mode the depth is asked for when the mode is left.
  if (!mode_3d_) g_target->ChangeDepth(cut_depth_cm_);
}

// The tool leaves the material at the pass's depth change through the
// device's own pen-up path, travels back to the contour's start and goes
// down to the next depth there.
void Player::StartPass(int pass) {
  pass_ = pass;
  cut_depth_cm_ = plan_.DepthOf(pass);
  if (mode_3d_) {
    Set3d(false);  // asks for the pass's depth
  } else {
    g_target->ChangeDepth(cut_depth_cm_);
  }
  Point2 start = Place(contour_start_.x, contour_start_.y);
  sent_valid_ = false;  // a clipped contour travels to where it enters the clip
  if (!place_.clip || InsideClip(start)) MoveTo(start);
  design_pos_ = contour_start_;
  z_pos_ = 0;
}

bool Player::EndContour() {
  bool ok = true;
  for (int pass = 2; pass <= plan_.count && ok && GetAbortFlag() == 0; ++pass) {
    StartPass(pass);
    ok = contour_.Replay(
        [this](const DesignCommand& step) {
          Perform(step);
          if (progress_ != nullptr) progress_(stats_->commands);
          return GetAbortFlag() == 0;
        },
        &error_);
  }
  contour_.Clear();
  in_contour_ = false;
  pass_ = 0;
  cut_depth_cm_ = depth_cm_;
  return ok;
}

bool Player::Play(const DesignCommand& c) {
  ++stats_->commands;
  bool step = IsContourStep(c.op);
  if (in_contour_ && !step) {
    if (!EndContour()) return false;
    if (GetAbortFlag() != 0) return true;  // stopped in a later pass: nothing more goes out
  }
  if (step && plan_.count > 1) {
    if (!in_contour_) BeginContour();
    if (!contour_.Add(c, &error_)) return false;
  }
  Perform(c);
  return true;
}

bool Player::Finish(bool cut_passes) {
  bool ok = true;
  if (in_contour_ && cut_passes) ok = EndContour();
  has_depth_ = false;
  Set3d(false);
  return ok;
}

// A pen-up move waits for the next cut, with the changes that follow it, so
// that a travel after the design's last cut (to its origin, a parking
// point) is never sent: nothing is cut there, and it may lie off the page.
// A move followed by another is not sent either. The changes are played
// in their order all the same.
struct HeldTravel {
  static constexpr std::size_t kMaxHeld = 4096;  // then the travel goes out with them
  std::vector<DesignCommand> commands;           // the move, then changes
};

}  // namespace

void SetPlayTarget(PlayTarget* target) { g_target = target != nullptr ? target : &g_library_target; }

void SetContourMemorySteps(std::size_t steps) { g_contour_memory_steps = steps; }

bool PlayDesign(const std::string& path, const DesignBounds& bounds, const Placement& placement,
                PlayStats* stats, std::string* error, void (*progress)(long)) {
  std::unique_ptr<DesignStream> stream = OpenDesignStream(path, error);
  if (stream == nullptr) return false;
  DesignStream& reader = *stream;
  Player player(bounds, placement, stats, progress);
  HeldTravel held;
  DesignCommand c;
  // Plays one command; false when the design cannot go on (error or abort).
  auto play = [&](const DesignCommand& command) {
    if (!player.Play(command)) {
      *error = player.error();
      player.Finish(false);
      return false;
    }
    if (GetAbortFlag() != 0) {
      stats->aborted = true;
      return false;
    }
    if (progress != nullptr) progress(stats->commands);
    return true;
  };
  auto play_held = [&](bool with_move) {
    for (std::size_t i = with_move ? 0 : 1; i < held.commands.size(); ++i) {
      if (!play(held.commands[i])) return false;
    }
    held.commands.clear();
    return true;
  };
  while (reader.Next(&c)) {
    bool ok = true;
    if (c.op == DesignOp::Move) {
      ok = play_held(false);
      held.commands.push_back(c);
    } else if (!held.commands.empty() && !IsContourStep(c.op) && held.commands.size() < HeldTravel::kMaxHeld) {
      held.commands.push_back(c);
    } else {
      ok = play_held(true) && play(c);
    }
    if (!ok) return error->empty();
  }
  *error = reader.error();
  if (error->empty() && !play_held(false)) return error->empty();
  if (!player.Finish(error->empty())) *error = player.error();
  if (GetAbortFlag() != 0) stats->aborted = true;
  return error->empty();
}

bool PlayCommands(const std::vector<DesignCommand>& commands, const DesignBounds& bounds, const Placement& placement,
                  PlayStats* stats, std::string* error, void (*progress)(long)) {
  Player player(bounds, placement, stats, progress);
  for (const DesignCommand& c : commands) {
    if (!player.Play(c)) {
      *error = player.error();
      player.Finish(false);
      return false;
    }
    if (GetAbortFlag() != 0) {
      stats->aborted = true;
      return true;
    }
    if (progress != nullptr) progress(stats->commands);
  }
  error->clear();
  if (!player.Finish(true)) *error = player.error();
  if (GetAbortFlag() != 0) stats->aborted = true;
  return error->empty();
}
