// Plain-text designs: one host call per line, read as a stream so that a
// design of any length is never held in memory.
//
//   # comment                      blank lines and comments are skipped
//   units cm|mm|in                 unit of the lengths that follow (default cm)
//   move X Y                       pen-up move
//   line X Y                       pen-down line
//   arc X Y CX CY cw|ccw           arc from the current point to X Y around CX CY
//   line3d X Y Z                   3-D line (Z positive into the material)
//   pen N                          pen number
//   depth D                        cutting depth
//   tool NAME ID TURRET XYSPEED ZSPEED WSPEED DWELL
//   tool lib N [XYSPEED ZSPEED WSPEED DWELL]   tool N of the router's tool library
//   material NAME ID THICKNESS
//   layer N                        colour layer of what follows
//
// Names are one word or a double-quoted text. Speeds and dwell are passed
// as written; all lengths are converted to centimetres and must lie within
// 100 m of the origin. A UTF-8 byte-order mark at the start is skipped.
// Values no machine can use are refused with their range (see the limits
// below), and so is an arc whose end point is not on the circle through its
// start point around its centre.
#pragma once

#include <cstdint>
#include <string>

#include "pipeline/design_source.h"

enum class DesignOp { Move, Line, Arc, Line3d, Pen, Depth, Tool, Material, Layer };

struct DesignCommand {
  DesignOp op = DesignOp::Move;
  double x = 0, y = 0, z = 0;       // cm: end point
  double cx = 0, cy = 0;            // cm: arc centre
  bool clockwise = false;           // arc direction
  double start_x = 0, start_y = 0;  // cm: where an arc starts (the point before it)
  int number = 0;                   // pen, layer, tool or material identifier
  int32_t rgb = -1;                 // layer: the design's colour of it (0xRRGGBB), -1: none
  int turret = 0;
  double xy_speed = 0, z_speed = 0, w_speed = 0, dwell = 0;
  double thickness = 0;             // cm
  double depth = 0;                 // cm
  std::string name;                 // tool or material name
  int library_tool = 0;             // tool lib N: the library's tool number, else 0
  double pass_depth = 0;            // cm: tool lib N: the depth one pass cuts, else 0
};

// "tool lib N" and "tool lib N XYSPEED ZSPEED WSPEED DWELL" name a tool of
// the router's library (a tool called lib has six numbers after its name).
// name is the word read after "tool"; pos is where the line goes on.
bool IsLibraryToolLine(const std::string& name, const std::string& line, std::size_t pos);
// Fills in a "tool lib N" command from the tool library; false with *what
// when there is no usable tool N. The program installs one where a base
// directory is open; without it such a line is refused.
using LibraryToolResolver = bool (*)(DesignCommand* command, std::string* what);
void SetLibraryToolResolver(LibraryToolResolver resolver);
// The resolver of the tesout program: the name, identifier (the library
// number) and turret of library tool c->library_tool of the open base.
bool ResolveLibraryTool(DesignCommand* c, std::string* what);

class DesignReader {
 public:
  static constexpr std::size_t kMaxLine = kMaxDesignLine;
  // Lengths beyond this (cm) are refused: no sign machine spans them, and
  // they would overflow the library's 32-bit plotter units.
  static constexpr double kMaxLengthCm = 10000.0;
  // Feed and plunge rates (cm/s): 0 keeps the device's rate; else from a
  // slow plunge in hard material to the fastest cutter's travel.
  static constexpr double kMinSpeed = 0.01, kMaxSpeed = 1000.0;
  // The spindle (third) speed is the device's own unit, usually rpm.
  static constexpr double kMaxSpindleSpeed = 100000.0;
  static constexpr double kMaxDwell = 3600.0;        // s
  static constexpr double kMaxDepthCm = 100.0;       // depth and 3-D Z: -100..100 cm
  static constexpr double kMaxThicknessCm = 100.0;   // material: 0..100 cm
  // An arc's end may miss the circle by this much (cm), or by this part of
  // the radius when that is more.
  static constexpr double kArcToleranceCm = 0.001, kArcToleranceRatio = 0.001;

  DesignReader() = default;
  ~DesignReader();
  DesignReader(const DesignReader&) = delete;
  DesignReader& operator=(const DesignReader&) = delete;

  // Opens the design: the current DesignSource of that path when there is
  // one, else the file itself. False with error() set when it cannot be read.
  bool Open(const std::string& path);
  // Reads an open source (not owned; it must outlive the reader).
  bool Open(DesignSource* source);
  // Reads the next command. False at the end or on an error; error() is
  // empty at the end, else "<file>:<line>: <what was expected>".
  bool Next(DesignCommand* command);
  const std::string& error() const { return error_; }
  long line_number() const { return line_number_; }

  // Parses one line (no newline) at the reader's current state; used by
  // Next and by tests. Returns false with *what set on a malformed line,
  // true with *has_command false for blank lines, comments and units.
  bool ParseLine(const std::string& line, DesignCommand* command, bool* has_command, std::string* what);

 private:
  bool ReadLine(std::string* line);
  bool NextByte(int* c);
  bool CheckRanges(const DesignCommand& c, std::string* what) const;

  DesignSource own_;
  DesignSource* source_ = nullptr;
  std::string block_;       // the block being read
  std::size_t block_index_ = 0, block_pos_ = 0;
  bool at_end_ = false;
  std::string path_;
  std::string error_;
  long line_number_ = 0;
  double unit_cm_ = 1.0;  // centimetres per design unit
  double last_x_ = 0, last_y_ = 0;
};

// Checks a whole design; true when every line is well formed, else false
// with *error naming the first bad line. Reads the file once, holds nothing.
bool ValidateDesign(const std::string& path, std::string* error);
