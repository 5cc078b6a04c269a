// The file formats a design may come in, and how a design's format is told:
// by the user's choice, else by the file name's extension, else by content.
#pragma once

#include <map>
#include <string>

enum class DesignFormat { Auto, Text, Svg, Dxf, Hpgl };

// How designs are read; set once by the program (SetDesignReadOptions) and
// used by every pass over a design.
struct DesignReadOptions {
  DesignFormat format = DesignFormat::Auto;
  // Centimetres per DXF drawing unit; 0: from the file's $INSUNITS
  // (unitless files are in millimetres).
  double dxf_unit_cm = 0;
  double hpgl_units_per_inch = 1016;  // HPGL plotter units per inch
  // The cutting depth (cm) of a layer, by name (a DXF layer, an SVG colour,
  // the text format's layer number): a DXF has no depths of its own.
  std::map<std::string, double> layer_depth_cm;
};

// "NAME=D[,NAME=D...]" (D in millimetres, 0 to 1000) into *depths (cm).
// False for anything else.
bool ParseLayerDepths(const std::string& text, std::map<std::string, double>* depths);

void SetDesignReadOptions(const DesignReadOptions& options);
const DesignReadOptions& CurrentDesignReadOptions();

// "svg", "dxf", "hpgl" (also "plt", "hpg"), "tsd" (also "text"); false for
// anything else.
bool ParseDesignFormat(const std::string& name, DesignFormat* format);
// A unit name for --units: "mm", "cm", "m", "in", "ft"; *unit_cm gets its
// length in centimetres. False for anything else.
bool ParseLengthUnit(const std::string& name, double* unit_cm);
const char* DesignFormatName(DesignFormat format);

// The format the file name's extension says (case ignored); Auto when the
// extension says nothing.
DesignFormat FormatFromExtension(const std::string& path);
// The format the first bytes of a file say (an XML declaration or an <svg
// element, DXF's "0\nSECTION", HPGL's two-letter instructions), else Text.
DesignFormat FormatFromContent(const std::string& head);
