// Checking what a machine would do with a job against the design: the
// motions of the machine (read back by a real G-code interpreter or by the
// tests' own reader of a dialect) and the cuts the design asks for.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Lengths in inches, Z upwards with 0 at the material's surface.
struct Point3 {
  double x = 0, y = 0, z = 0;
};

struct MachineMove {
  enum Kind { kTraverse, kFeed, kArc, kSpindleOn, kSpindleOff, kStop, kEnd };
  Kind kind = kFeed;
  Point3 from, to;
  double cx = 0, cy = 0;   // arc centre
  bool clockwise = false;  // arc direction
  double feed = 0;         // inches per minute; 0 when the dialect sends none
  std::string source;      // where it came from, for messages
};

// One cut of the design, in the machine's frame: the design's lower-left
// corner at 0,0, Z = -depth.
struct DesignCut {
  Point3 from, to;
  bool arc = false;
  double cx = 0, cy = 0;
  bool clockwise = false;
  bool three_d = false;  // a 3-D line: Z changes along it
  double xy_feed = 0;    // inches per minute of its tool
  double z_feed = 0;
  int tool = -1;         // index of its tool line in the design, -1 before any
};

// The cuts of a design (the design reader's commands), with the feeds of
// `default_xy` and `default_z` (inches per minute) before its first tool
// line. False with *error set when the design cannot be read.
bool ReadDesignCuts(const std::string& path, double default_xy, double default_z, std::vector<DesignCut>* cuts,
                    std::string* error);

struct MachineTraits {
  bool spindle = false;   // the dialect starts and stops a spindle (and stops for the operator)
  bool feeds = false;     // every cut carries a feed to check
  double tolerance = 0;   // inches: positions as the dialect rounds them
};

// Everything wrong with the motions against the design, one text each:
// a travel at or below the surface, a cut not in the design at its depth,
// a feed other than its tool's, an arc whose end lies off its start's
// circle by more than 0.005 mm and 0.1 % of the radius (what strict
// controllers refuse), a cut without the spindle, a spindle stop
// or program end with the tool in the material, a tool change without a
// stop for the operator, and a design cut the machine never makes.
std::vector<std::string> CheckMachineMoves(const std::vector<MachineMove>& moves, const std::vector<DesignCut>& cuts,
                                           const MachineTraits& traits);

// A spoiled copy of a right program or command stream, for tables that show
// each check fires: `from` replaced once by `to`, and the start of the fault
// the check must report ("" for none).
struct SpoiledCase {
  const char* name;
  const char* from;
  const char* to;
  const char* fault;
};

inline void PrintTo(const SpoiledCase& c, std::ostream* os) { *os << c.name; }

// right with c.from replaced once by c.to (unchanged for an empty from);
// false when from does not occur.
bool Spoil(const SpoiledCase& c, std::string* right);
