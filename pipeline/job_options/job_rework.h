// The design as the job's options rework it, in the order a sign maker's
// design program applies them: the selected layers, the router's tool
// paths, sorting and the start point of each shape, then, as each layer
// goes out, its depth in passes, the weed border and registration marks,
// and the drag knife's compensation with the overcut.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "pipeline/design_bounds.h"
#include "pipeline/job_options/job_design.h"
#include "pipeline/job_options/job_settings.h"

class ReworkedJob {
 public:
  // Reads the design at path and reworks it with the settings; scanned is
  // the first reading's measure. False with *error when the design cannot
  // be read or the settings cannot cut it (a tool too large for a shape,
  // no paths on the chosen layers).
  bool Build(const std::string& path, const JobSettings& settings, const DesignBounds& scanned, std::string* error);

  // The layers that have paths to cut, ascending.
  std::vector<int> layers() const { return design_.Layers(); }
  // The extent of everything the job cuts (the weed border and marks too),
  // whatever layer goes out: every layer is placed alike.
  const DesignBounds& bounds() const { return bounds_; }
  // The depth (cm) the paths of a layer are cut at: the design's first
  // depth on that layer, else the routing parameters' when it cuts in
  // passes, else the device's default depth; 0 for none.
  double LayerDepth(int layer) const;
  // Cuts the layer at depth_cm from now on.
  void SetLayerDepth(int layer, double depth_cm) { layer_depth_[layer] = depth_cm; }
  // The Cut by Color dialog's registration marks box, for the layers from
  // now on; the job's own choice (--registration-marks) cuts them whatever
  // the box says.
  void SetRegistrationMarks(bool on) { marks_asked_ = on; }

  // The player's commands for one layer with the frame, or for all
  // (kAllLayers):
  // the registration marks first, so that they are cut while the material
  // lies as it was put down, then the paths, then the weed border.
  static constexpr int kAllLayers = -1;
  std::vector<DesignCommand> Commands(int layer) const;

 private:
  bool SelectLayers(std::string* error);
  bool CutToolPaths(std::string* error);
  void Sort(Point2 from);
  JobDesign LayerDesign(int layer) const;
  void CutInPasses(JobDesign* design) const;

  JobSettings settings_;
  JobDesign design_;
  std::vector<JobPath> border_;  // the weed border when it is cut; else none
  std::vector<JobPath> marks_;   // the registration marks, when the job has objects
  bool marks_asked_ = false;
  DesignBounds bounds_;
  std::map<int, double> layer_depth_;
};
