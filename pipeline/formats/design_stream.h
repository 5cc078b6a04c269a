// A design read as a stream of host calls, whatever file format it came in:
// the text format, HPGL, SVG or DXF all hand out the same DesignCommand
// records, so everything after the reader is one path.
#pragma once

#include <string>

#include "pipeline/design_reader.h"

class DesignStream {
 public:
  virtual ~DesignStream() = default;
  // Reads the next command. False at the end or on an error; error() is
  // empty at the end, else "<file>:<line>: <reason>".
  virtual bool Next(DesignCommand* command) = 0;
  virtual const std::string& error() const = 0;
  // The line of the file the last command came from (1-based; 0 before any).
  virtual long line_number() const = 0;
  // One line about what the reader skipped (unsupported instructions, text,
  // images), empty when nothing was; known once Next returned false.
  virtual std::string notice() const { return {}; }
};
