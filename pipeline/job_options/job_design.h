// A design held in memory for the options that rework its paths (tool
// paths, sorting, cut by colour, knife compensation, weeding): paths in
// blocks, each block the run of paths cut with one pen, tool, depth,
// material and layer. A plain job never builds one: it plays the design
// from its file as it is read.
#pragma once

#include <string>
#include <vector>

#include "pipeline/arc_geometry.h"
#include "pipeline/design_bounds.h"
#include "pipeline/design_reader.h"

// One path: a pen-up move to start, then its lines, arcs and 3-D lines.
struct JobPath {
  Point2 start;                     // cm
  std::vector<DesignCommand> steps; // Line, Arc or Line3d
  long line = 0;                    // the design's line where the path starts
  bool closed() const;              // ends where it starts
  bool three_d() const;             // holds a 3-D line
  Point2 end() const;
};

struct JobBlock {
  int layer = 0;                      // the design's colour layer (0 before any)
  // The pen, tool, depth and material requests in force, the latest of
  // each kind in the order they were made.
  std::vector<DesignCommand> state;
  std::vector<JobPath> paths;
  bool SameState(const JobBlock& other) const;
};

struct JobDesign {
  std::vector<JobBlock> blocks;
  // The layers the paths use, ascending.
  std::vector<int> Layers() const;
};

// Reads the whole design (any format) into blocks. False with *error when
// it cannot be read.
bool ReadJobDesign(const std::string& path, JobDesign* design, std::string* error);

// The design as the player's commands: each block's state requests where
// they differ from what went before, then its paths.
std::vector<DesignCommand> JobCommands(const JobDesign& design);

// The extent of the commands (arcs measured along their curve); every other
// field is copied from `scanned`, the first reading of the design.
DesignBounds CommandBounds(const std::vector<DesignCommand>& commands, const DesignBounds& scanned);

// The points of a path after its start, arcs in lines of at most
// tolerance (cm) chord error; 3-D lines by their XY.
std::vector<Point2> PathPoints(const JobPath& path, double tolerance_cm);
// A path of lines through points (the first is the start).
JobPath LinePath(const std::vector<Point2>& points, long line);
