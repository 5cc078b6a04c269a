// DXF designs (from a CAD program) converted into host calls, their groups
// read as dxflib reads them: LINE, ARC, CIRCLE, LWPOLYLINE and POLYLINE (bulges as arcs),
// SPLINE and ELLIPSE (lines within the tolerance; an ELLIPSE that is a
// circle stays arcs), INSERT of blocks with their transforms and arrays;
// entities in their own plane (an extrusion direction other than +Z, such
// as a mirrored 0,0,-1) are seen from above.
// $INSUNITS gives the unit (unitless drawings are in millimetres) unless
// one is given; layers become layers; a Z below the surface (DXF's Z is
// up) is the depth of a 3-D line.
// Text, hatches, dimensions and other entities are skipped and counted.
#pragma once

#include <memory>
#include <string>

#include "pipeline/formats/converted_design.h"

class DxfReader : public ConvertedDesign {
 public:
  // unit_cm: centimetres per drawing unit; 0 takes the file's $INSUNITS.
  explicit DxfReader(double unit_cm = 0);
  ~DxfReader() override;
  // Opens the drawing and converts its first commands; false with error()
  // set when it cannot be read so far. The rest is converted as the
  // commands are handed out, a batch at a time, so a drawing of any length
  // is never held whole (only its blocks are); its faults end Next there.
  bool Open(const std::string& path);

  // Centimetres per drawing unit for a $INSUNITS code (unknown: millimetres).
  static double UnitOfInsunits(int code);

  // The drawing's groups are read by our own reader (pipeline/formats/
  // dxf_groups.h); true reads them with dxflib's, for a test that holds the
  // two to the same result.
  static void ReadWithDxflib(bool on) { g_read_with_dxflib = on; }

 private:
  static constexpr std::size_t kBatch = 4096;  // commands converted at a time
  struct Reading;
  bool ConvertMore() override;
  bool Conclude();

  static bool g_read_with_dxflib;
  double unit_cm_;
  std::unique_ptr<Reading> reading_;
  bool concluded_ = false;
};
