// A DXF drawing's groups turned into the creation calls dxflib makes, read
// by our own reader: dxflib parses each number through a string stream of
// its own and reads each line through the stream's line reading, which cost
// nine tenths of reading a drawing. The calls, their order, their data and
// their defaults are dxflib's (as of 3.26), quirks included: an entity is
// handed on when the next group 0 or 9 starts another; a value is the line
// as it stands, only its line end cut; LWPOLYLINE vertices and SPLINE
// points fill the arrays their count groups made, which later entities
// without counts go on filling. Entities that are not drawn come as one
// SkipEntity each, for those dxflib has a call for.
//
// Only what the drawing's builder takes is made: attributes carry the
// layer and the colour alone, setting variables only the integer ones.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dl_creationadapter.h"
#include "pipeline/formats/dxf_stream.h"

class DxfGroupSink : public DL_CreationAdapter {
 public:
  // An entity dxflib knows but that is not drawn (text, hatch, dimension...).
  virtual void SkipEntity() = 0;
};

class DxfGroupReader {
 public:
  DxfGroupReader(DxfLineBuffer* lines, DxfGroupSink* out);
  // Reads every group up to the end of the lines (their EOF group or a fault).
  void Read() {
    while (Step()) {
    }
  }
  // Reads one group; false at the end of the lines.
  bool Step();

 private:
  enum class Object {
    Unknown, Setting, Layer, Block, EndBlock, Point, Line, XLine, Ray, Polyline, LwPolyline, Vertex, Spline, Arc, Circle,
    Ellipse, Insert, Text, MText, ArcAlignedText, Attribute, Dimension, Leader, Hatch, Image, Trace, Solid, Face3d,
    SeqEnd
  };
  void Group(int code, std::string_view value);
  void StartObject(std::string_view value);
  void AddObject();
  void Store(int code, std::string_view value);
  void LwPolylineGroup(int code, std::string_view value);
  void SplineGroup(int code, std::string_view value);
  void AddPolyline();
  void AddSpline();
  void AddSetting();
  void AddLayer();

  bool Has(int code) const;
  const std::string& Text(int code) const;
  double Real(int code, double fallback) const;
  int Integer(int code, int fallback) const;

  DxfLineBuffer* lines_;
  DxfGroupSink* out_;
  Object object_ = Object::Unknown;
  std::string setting_;
  double real_ = 0;             // the number of the group being read, for groups of real numbers
  bool ended_ = false;
  // The values of the current object that a call reads, by slot.
  std::vector<std::string> values_;
  std::vector<char> present_;
  int min_code_;                // the lowest group code stored (a setting's value)
  std::string min_value_;
  // dxflib's arrays: they outlive the entity that made them.
  std::vector<double> vertices_;
  int max_vertices_ = 0, vertex_index_ = 0;
  std::vector<double> knots_, control_, weights_, fit_;
  int max_knots_ = 0, knot_index_ = 0, max_control_ = 0, control_index_ = 0, weight_index_ = 0;
  int max_fit_ = 0, fit_index_ = 0;
};
