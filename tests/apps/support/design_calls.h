// The host calls a design gives, as short text lines for tables of cases:
// "move X Y", "line X Y", "arc X Y CX CY cw|ccw", "line3d X Y Z", "pen N",
// "layer N", with lengths in cm rounded to 4 decimals.
#pragma once

#include <string>
#include <vector>

#include "pipeline/formats/design_format.h"

struct DesignCalls {
  std::vector<std::string> calls;
  std::string error;   // the reader's error, empty when it read to the end
  std::string notice;  // what it skipped
};

// Reads the bytes as a design named name (its extension tells the format
// unless options name one) and lists what it gives.
DesignCalls ReadDesignCalls(const std::string& name, const std::string& bytes,
                            const DesignReadOptions& options = {});
// The same for a design file.
DesignCalls ReadDesignFileCalls(const std::string& path, const DesignReadOptions& options = {});
