// A job's preview: what a job of the design would send, recorded from the
// player's calls (pipeline/design_player.h PlayTarget) in world cm on the
// device's page, with the page, the tiles, the start point and the lengths
// from which the cut time is estimated. PreviewOnOpenHost
// (pipeline/plot_job.h) fills it.
#pragma once

#include <cstdint>
#include <vector>

#include "tesout/job_record.h"
#include "pipeline/arc_geometry.h"
#include "pipeline/design_bounds.h"
#include "pipeline/design_player.h"
#include "pipeline/job_layout.h"
#include "tesout/job.h"

// One run of the tool: pen-up travel (down false) or a cut, in one layer.
struct PreviewPath {
  bool down = false;
  int layer = 0;  // the design's colour layer (0: none named)
  int32_t rgb = -1;  // the layer's colour in the design (0xRRGGBB), -1: none
  int pen = 1;
  std::vector<Point2> points;  // cm
};

struct PreviewTile {
  double x0, y0, x1, y1;  // cm
  int64_t number;         // from 1, row by row
};

struct JobPreview {
  double page_length_cm = 0;  // along X; 0: unbounded (roll media)
  double page_width_cm = 0;   // along Y
  double job_width_cm = 0, job_height_cm = 0;  // the copies' extent, offset included
  double offset_x_cm = 0, offset_y_cm = 0;     // the job's offset on the media
  double design_width_cm = 0, design_height_cm = 0;  // one placed copy
  CutData cut{};                // the record the job runs with
  std::vector<PreviewPath> paths;
  std::vector<PreviewTile> tiles;  // empty when the job fits the page
  bool has_start = false;
  Point2 start{};               // where the first move goes
  double cut_cm = 0, travel_cm = 0;  // lengths of the cuts and of the travel
  long commands = 0;            // design commands played

  void Begin(const PenDataBlock& pen, const CutData& cut_data, const CopyLayout& layout, const DesignBounds& bounds);
  void AddTile(double x0, double y0, double x1, double y1, int64_t number);
  // Seconds the job takes at the feeds given (cm/s), at least 1 each.
  double EstimatedSeconds(double cut_feed, double travel_feed) const;
  // The number of line segments recorded.
  std::size_t Segments() const;
};

// The player's target that records into a preview.
class PreviewRecorder : public PlayTarget {
 public:
  explicit PreviewRecorder(JobPreview* preview) : preview_(preview) {}
  void MoveTo(Point2 p) override;
  void LineTo(Point2 p) override;
  bool ArcTo(HostArcRecord& arc) override;
  void Line3dTo(Point2 p, double z) override { LineTo(p); }
  void Set3dMode(bool) override {}
  void ChangeDepth(double) override {}
  void ChangePen(int pen) override { pen_ = pen; }
  void ChangeTool(const void*, const void*, const void*) override {}
  void ChangeLayer(int layer, int32_t rgb) override {
    layer_ = layer;
    rgb_ = rgb;
  }

 private:
  void Reach(Point2 p, bool down);
  JobPreview* preview_;
  Point2 at_{};
  bool placed_ = false;
  int layer_ = 0, pen_ = 1;
  int32_t rgb_ = -1;
  std::vector<Point2> arc_points_;
};
