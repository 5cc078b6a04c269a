// SVG designs (from a vector editor) converted into host calls. Units and
// the viewBox give centimetres (96 px per inch where only px are given),
// y turned up; paths, rectangles, circles, ellipses, lines, polylines and
// polygons in groups with transforms are cut along their outline. The
// stroke colour (else the fill colour) is the layer. <use> draws the element
// it names (from <defs>, a <symbol> or the drawing). Text, images, clip
// paths and uses that name nothing are skipped and counted in one notice;
// so are shapes that are neither stroked nor filled. Attributes and style
// properties that do not change the outline (editors' own, accessibility,
// painting) are passed over; a malformed value of one that does (a path,
// a length, a transform, a paint) is an error.
#pragma once

#include <string>

#include "pipeline/formats/converted_design.h"

class SvgReader : public ConvertedDesign {
 public:
  static constexpr double kTolerance = 0.0025;  // cm: chord error of flattened curves

  SvgReader() : ConvertedDesign("") {}
  // Reads and converts the whole document; false with error() set.
  bool Open(const std::string& path);
};
