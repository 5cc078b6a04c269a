#include "pipeline/job_preview.h"

#include <algorithm>
#include <cmath>

#include "host/arc_chords.h"

namespace {

constexpr double kCmPerMil = 2.54 / 1000.0;

}  // namespace

void JobPreview::Begin(const PenDataBlock& pen, const CutData& cut_data, const CopyLayout& layout,
                       const DesignBounds& bounds) {
  page_length_cm = pen.page_length > 0 ? pen.page_length * kCmPerMil : 0;
  page_width_cm = pen.page_width > 0 ? pen.page_width * kCmPerMil : 0;
  job_width_cm = layout.width();
  job_height_cm = layout.height();
  offset_x_cm = layout.move_x;
  offset_y_cm = layout.move_y;
  design_width_cm = layout.copy_w;
  design_height_cm = layout.copy_h;
  cut = cut_data;
  (void)bounds;
}

void JobPreview::AddTile(double x0, double y0, double x1, double y1, int64_t number) {
  tiles.push_back(PreviewTile{x0, y0, x1, y1, number});
}

double JobPreview::EstimatedSeconds(double cut_feed, double travel_feed) const {
  return cut_cm / std::max(cut_feed, 1.0) + travel_cm / std::max(travel_feed, 1.0);
}

std::size_t JobPreview::Segments() const {
  std::size_t n = 0;
  for (const PreviewPath& p : paths) n += p.points.size() > 0 ? p.points.size() - 1 : 0;
  return n;
}

void PreviewRecorder::Reach(Point2 p, bool down) {
  if (!placed_) {
    at_ = {0, 0};  // a job starts at the origin
    placed_ = true;
    preview_->has_start = false;
  }
  if (p.x == at_.x && p.y == at_.y) return;
  std::vector<PreviewPath>& paths = preview_->paths;
  if (paths.empty() || paths.back().down != down || paths.back().layer != layer_ || paths.back().pen != pen_) {
    paths.push_back(PreviewPath{down, layer_, rgb_, pen_, {at_}});
  }
  paths.back().points.push_back(p);
  double length = std::hypot(p.x - at_.x, p.y - at_.y);
  (down ? preview_->cut_cm : preview_->travel_cm) += length;
  if (down && !preview_->has_start) {
    preview_->has_start = true;
    preview_->start = at_;  // the first cut starts where the travel before it ended
  }
  at_ = p;
}

void PreviewRecorder::MoveTo(Point2 p) { Reach(p, false); }
void PreviewRecorder::LineTo(Point2 p) { Reach(p, true); }

// The device draws the arc itself: its points as the host would flatten it.
bool PreviewRecorder::ArcTo(HostArcRecord& arc) {
  FlattenArc(arc, kDrawingArcToleranceCm, &arc_points_);
  for (const Point2& p : arc_points_) Reach(p, true);
  return true;
}
