// Second pass over a design: every command becomes a call of the library's
// world primitives and change requests, placed on the media by the host.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pipeline/arc_geometry.h"
#include "pipeline/design_bounds.h"
#include "pipeline/design_reader.h"

struct Placement {
  double offset_x = 0, offset_y = 0;  // cm added after mirroring and swapping
  bool mirror = false;                // mirror X within the design's extent
  bool swap_axes = false;             // exchange X and Y
  // The device draws arcs itself (the job's "ARC Support" row); otherwise the
  // host draws every arc in lines.
  bool device_arcs = false;
  // Only what lies inside this rectangle is drawn (world cm), when clip is set.
  bool clip = false;
  double clip_x0 = 0, clip_y0 = 0, clip_x1 = 0, clip_y1 = 0;
  // The chord error (cm) of an arc the host draws in lines.
  double flatten_tolerance_cm = 0.0025;
  // The depth (cm) cuts go at until the design asks for one (the device's
  // default depth); 0: the surface.
  double default_depth_cm = 0;
};

// Where the player's calls go. The library by default; a host that shows a
// job before it runs (the desktop window's preview) installs one that
// records the same calls instead, so what it shows is what would be sent.
// Points are world cm after placement and clipping.
class PlayTarget {
 public:
  virtual ~PlayTarget() = default;
  virtual void MoveTo(Point2 p) = 0;
  virtual void LineTo(Point2 p) = 0;
  // An arc the device may draw itself: true when taken, false when the
  // host must draw it in lines.
  virtual bool ArcTo(HostArcRecord& arc) = 0;
  virtual void Line3dTo(Point2 p, double z) = 0;
  virtual void Set3dMode(bool on) = 0;
  virtual void ChangeDepth(double depth_cm) = 0;
  virtual void ChangePen(int pen) = 0;
  // A tool change (tool and speeds set) or a material change (material set).
  virtual void ChangeTool(const void* tool, const void* speeds, const void* material) = 0;
  // The design's colour layer of what follows and its colour (0xRRGGBB; -1
  // when the design gives none). The library hears nothing of it.
  virtual void ChangeLayer(int layer, int32_t rgb) {}
};

// Installs target for the plays that follow (null: the library). The
// caller keeps ownership.
void SetPlayTarget(PlayTarget* target);

struct PlayStats {
  long commands = 0;
  long arcs_flattened = 0;
  bool aborted = false;
};

// Reads the design again and plays it with the placement. After a tool of
// the router's tool library ("tool lib N") each contour (the lines, arcs and
// 3-D lines between two other commands) is cut in the passes the library
// counts for the design's depth, the first as it is read, the others
// replayed, with a pen-up move back to the contour's start between passes;
// a pass before the last holds 3-D lines to its depth. Stops early, between
// commands, when the abort flag is set. progress is called after every
// command (keep it cheap). False with *error when the design cannot be read or a
// long contour cannot be kept for its passes.
bool PlayDesign(const std::string& path, const DesignBounds& bounds, const Placement& placement,
                PlayStats* stats, std::string* error, void (*progress)(long commands) = nullptr);

// Plays commands held in memory (a design the job's options reworked) as
// PlayDesign plays a design's file.
bool PlayCommands(const std::vector<DesignCommand>& commands, const DesignBounds& bounds, const Placement& placement,
                  PlayStats* stats, std::string* error, void (*progress)(long commands) = nullptr);

// How many commands of one contour are held in memory for its later passes
// before the rest go to a temporary file (ContourBuffer::kDefaultMemorySteps
// unless set; tests lower it).
void SetContourMemorySteps(std::size_t steps);
