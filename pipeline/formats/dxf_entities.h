// DXF drawing entities as the DXF reader keeps them (in a block, or the one
// being read) and their outline as host calls under an insert's transform.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "pipeline/formats/converted_design.h"
#include "pipeline/formats/outline_geometry.h"

struct DxfEntity {
  enum class Kind { Line, Arc, Circle, Polyline, Ellipse, Spline, Insert };
  Kind kind = Kind::Line;
  std::string layer;
  int colour = 256;  // the entity's colour index (group 62): 256 by layer, 0 by block
  // Line: x1 y1 z1 x2 y2 z2. Arc: cx cy cz r a1 a2 (degrees). Circle: cx cy cz r.
  // Ellipse: cx cy cz mx my ratio t1 t2 (radians). Insert: x y z sx sy sz
  // angle (degrees) cols rows column-spacing row-spacing.
  std::vector<double> values;
  // Polyline: x y z bulge per vertex. Spline: x y z w per control point
  // (or x y z 1 per fit point when it has no control points).
  std::vector<double> points;
  std::vector<double> knots;  // spline
  int degree = 3;             // spline
  bool closed = false;        // polyline
  bool fit_points_only = false;
  std::string block;          // insert: the block's name
  // Arc, circle, 2-D polyline, insert: the plane's axes seen from above
  // when its extrusion direction is not the drawing's Z.
  bool in_plane = false;
  Affine plane;
  bool reversed = false;      // ellipse: its parameter turns clockwise seen from above
  long line = 0;              // where the entity starts in the file
};

struct DxfBlock {
  double base_x = 0, base_y = 0, base_z = 0;
  std::vector<DxfEntity> entities;
};

// Drawing units to the design's cm, and an insert's placement.
struct DxfPlacement {
  Affine map;                       // drawing XY to design cm
  double z_scale = 1, z_offset = 0; // drawing Z to cm
  std::string layer;                // the insert's layer, for entities on layer "0"
};

class DxfOutline {
 public:
  static constexpr int kMaxInsertDepth = 16;
  static constexpr double kTolerance = 0.0025;  // cm
  static constexpr long kMaxEntities = 20000000;  // drawn, inserts counted with what they insert

  // layer_colours: the colour index of each layer of the LAYER table.
  DxfOutline(ConvertedDesign* out, const std::map<std::string, DxfBlock>* blocks,
             const std::map<std::string, int>* layer_colours)
      : out_(out), blocks_(blocks), layer_colours_(layer_colours) {}
  // Adds the entity's outline; false once the design failed.
  bool Emit(const DxfEntity& e, const DxfPlacement& place, int depth = 0);

 private:
  bool Layer(const DxfEntity& e, const DxfPlacement& place);
  bool MoveTo(Point2 p, long line);
  bool Segment3d(Point2 a, double za, Point2 b, double zb, long line);
  bool Arc(const EllipseArc& arc, const DxfPlacement& place, long line);
  bool Line(const DxfEntity& e, const DxfPlacement& place);
  bool Polyline(const DxfEntity& e, const DxfPlacement& place);
  bool Spline(const DxfEntity& e, const DxfPlacement& place);
  bool Insert(const DxfEntity& e, const DxfPlacement& place, int depth);

  ConvertedDesign* out_;
  const std::map<std::string, DxfBlock>* blocks_;
  const std::map<std::string, int>* layer_colours_;
  bool started_ = false;  // a point was sent
  long emitted_ = 0;
};
