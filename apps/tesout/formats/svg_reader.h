// SVG designs (from a vector editor) converted into host calls.
#pragma once

#include <string>

#include "apps/tesout/formats/converted_design.h"

class SvgReader : public ConvertedDesign {
 public:
  SvgReader() : ConvertedDesign("") {}
  // Reads and converts the whole document; false with error() set.
  bool Open(const std::string& path);
};
