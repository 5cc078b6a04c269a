// What a job is set to do, as the host's dialogs leave it: the Plot
// dialog's cut data record, the pen data block of Move Control (the knife's
// trailing blade and overcut rows), the routing parameters of the default
// tool path with its tool's cut parameters, and what the host itself holds
// (the weed margin, the selected layers). The job reads these and nothing
// else; `tesout plot`'s options and the dialogs both write them.
#pragma once

#include <string>
#include <vector>

#include "tesout/job_record.h"
#include "tesout/routing_record.h"
#include "tesout/job.h"

// Fill flags of the cut data record.
inline constexpr int32_t kFillEngrave = 0x001;
inline constexpr int32_t kFillAlsoContours = 0x002;
inline constexpr int32_t kFillToolPaths = 0x004;
inline constexpr int32_t kFillNoWeedBorders = 0x010;
inline constexpr int32_t kFillDefaultToolPath = 0x040;
// Sort flags.
inline constexpr int32_t kSortOn = 0x01;
inline constexpr int32_t kSortHorizontal = 0x02;
inline constexpr int32_t kSortVertical = 0x04;
inline constexpr int32_t kSortParagraphs = 0x20;
inline constexpr int32_t kSortNearest = 0x40;
// The routing record's offset modes and the router's routing template.
inline constexpr int32_t kOffsetOnLine = 1, kOffsetOutside = 2, kOffsetInside = 3, kOffsetFill = 4;
inline constexpr const char* kDefaultToolPathKey = "Engraving";

enum class ToolPathMode { Off, OnLine, Outside, Inside, Pocket };
enum class StartPoint { Current = 0, Bottom, Top, Left, Right };

struct JobSettings {
  JobRecord job{};          // the pen data block and the tool column
  CutData cut{};            // the Plot dialog's record
  // On an 8-byte boundary: the routing code takes its doubles by address.
  alignas(8) RoutingRecord rout{};  // the default tool path's parameters and tool
  bool cut_in_passes = false;      // cut in the passes of the tool's cut parameters
  bool registration_marks = false; // the host asks for registration marks
  double weed_margin_cm = 0;       // what a weed border adds on each side
  std::vector<int> selected_layers;  // the host's selection, for a "selected" cut area
  // The depth (cm) of cuts the design gives none: the device's [Setup]
  // "DefaultDepthmm"; 0 for none (they go at the surface).
  double default_depth_cm = 0;

  int column() const;                    // the job's tool column, 0..3
  ToolPathMode tool_path() const;        // Off unless an engraving job cuts the default tool path
  bool sorted() const { return (cut.sort_flags & kSortOn) != 0; }
  bool weed_border() const { return cut.weed_border != 0; }
  bool cuts_weed_border() const { return weed_border() && (cut.fill_flags & kFillNoWeedBorders) == 0; }
  bool by_colour() const { return cut.cut_by_colour != 0; }
  // Selected objects only, and the host has a selection; else the whole design.
  bool selected_only() const { return cut.cut_area > 0 && !selected_layers.empty(); }
  StartPoint start_point() const;
  double blade_offset_cm() const;        // the trailing blade of the job's column
  double overcut_cm() const;
  // The chord error (cm) of curves drawn in lines: Low, Medium (the
  // default), High smoothing.
  double flatten_tolerance_cm() const;
  double tool_radius_cm() const { return rout.tool_diameter / 2; }
  // The step between the rings or lines of a pocket: the tool's diameter
  // less the fill overlap.
  double step_over_cm() const { return rout.tool_diameter - rout.fill_overlap; }
  // True when the job's paths are reworked before they are cut; a job with
  // none of the options set plays the design as it reads it.
  bool reworks_paths() const;
};

// The settings of the device in use: its stored cut data and pen data.
void LoadJobSettings(JobSettings* settings);
// The device's default depth ([Setup] "DefaultDepthmm", 0 to 100 mm; absent:
// 0). False with *error for a value that is not such a depth.
bool LoadDefaultDepth(double* depth_cm, std::string* error);
// True when the device cuts at depths (tool kinds from 4 up) and the
// design's first cuts come before it asks for a depth, with no default
// depth (the device's, or the cut parameters' for a job cut in passes):
// those cuts would go at the surface.
bool CutsAtTheSurface(const JobSettings& settings, long first_surface_cut);
// What the user is told then, one line.
std::string SurfaceCutWarning(const std::string& design, long line, int device);
// The stored routing parameters of the default tool path and the current
// tool with its cut parameters (read only for a job that uses them).
void LoadRoutingSettings(JobSettings* settings);

// The deepest a drag knife trails its tip (cm): a larger blade offset is no
// knife's.
inline constexpr double kMaxBladeOffsetCm = 0.15;

// Checks what no job can be cut with; false with *error saying what and
// which setting (the job is then not sent).
bool CheckJobSettings(const JobSettings& settings, std::string* error);
