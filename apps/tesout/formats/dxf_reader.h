// DXF designs (from a CAD program) converted into host calls.
#pragma once

#include <string>

#include "apps/tesout/formats/converted_design.h"

class DxfReader : public ConvertedDesign {
 public:
  // unit_cm: centimetres per drawing unit; 0 takes the file's $INSUNITS.
  explicit DxfReader(double unit_cm = 0) : ConvertedDesign(""), unit_cm_(unit_cm) {}
  // Reads and converts the whole document; false with error() set.
  bool Open(const std::string& path);

 private:
  double unit_cm_;
};
