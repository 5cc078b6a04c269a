// First pass over a design: checks every line and measures what it draws,
// without holding the design in memory.
#pragma once

#include <string>

struct DesignBounds {
  bool empty = true;                    // nothing is drawn
  double min_x = 0, min_y = 0;          // cm
  double max_x = 0, max_y = 0;          // cm
  long commands = 0;
  long first_line3d = 0;                // line of the first 3-D line; 0: none
  // The line of the first 2-D cut made before the design asks for a depth
  // (a depth line, or a layer the read options give one); 0: none.
  long first_surface_cut = 0;
  // The pen numbers the design asks for: the lowest and the highest, each
  // with the line where it first appears (0: the design names no pen).
  int lowest_pen = 0, highest_pen = 0;
  long lowest_pen_line = 0, highest_pen_line = 0;
  std::string notice;                   // what the reader skipped, one line; empty: nothing
  double width() const { return empty ? 0 : max_x - min_x; }
  double height() const { return empty ? 0 : max_y - min_y; }
  void Add(double x, double y);
};

// Reads the whole design; false with *error naming the first bad line, or
// "<path>: the design draws nothing" when nothing is drawn.
// When stop is given it is asked every few thousand commands, and a true
// answer ends the scan (false, *error "the job was aborted").
bool ScanDesign(const std::string& path, DesignBounds* bounds, std::string* error, bool (*stop)() = nullptr);
