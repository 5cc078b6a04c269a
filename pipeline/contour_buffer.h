// The pen-down commands of one contour (lines, arcs, 3-D lines), kept so
// that the contour can be cut again, pass after pass. A contour may be of
// any length: the first commands, up to a bound, are held in memory, the
// rest go to a private temporary file (apps/tesout/private_temp_file.h).
//
// The player's commands are kept rather than a byte range of the design:
// every design format (text, SVG, DXF, HPGL) reaches the player as the same
// commands, and a converted format has no bytes that make up one contour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "pipeline/design_reader.h"

class ContourBuffer {
 public:
  // Commands held in memory by default (64 bytes each: 4 MiB).
  static constexpr std::size_t kDefaultMemorySteps = 65536;

  explicit ContourBuffer(std::size_t memory_steps = kDefaultMemorySteps);
  ~ContourBuffer();
  ContourBuffer(const ContourBuffer&) = delete;
  ContourBuffer& operator=(const ContourBuffer&) = delete;

  // Appends a Line, Arc or Line3d command: its op, end point, Z, centre,
  // direction and arc start (nothing else is kept). False with *error when
  // the temporary file cannot be created or written.
  bool Add(const DesignCommand& c, std::string* error);
  // Calls play with every command in the order added; stops early when play
  // returns false. False with *error when the temporary file cannot be read.
  bool Replay(const std::function<bool(const DesignCommand&)>& play, std::string* error);
  // Forgets the contour; a temporary file is emptied and kept for the next.
  void Clear();

  std::size_t size() const { return memory_.size() + spilled(); }
  // Commands beyond the memory bound, in the temporary file.
  std::size_t spilled() const { return file_steps_ + pending_.size(); }

 private:
  // One command as kept, in memory and in the file alike.
  struct Step {
    uint8_t op;         // a DesignOp
    uint8_t clockwise;  // arc direction
    double x, y, z;     // cm
    double cx, cy;      // cm: arc centre
    double start_x, start_y;  // cm: arc start
  };
  static Step ToStep(const DesignCommand& c);
  static void FromStep(const Step& s, DesignCommand* c);
  bool WritePending(std::string* error);

  std::size_t memory_steps_;
  std::vector<Step> memory_;
  std::vector<Step> pending_;  // spilled steps not yet written to the file
  int fd_ = -1;
  std::size_t file_steps_ = 0;  // steps in the file
};
