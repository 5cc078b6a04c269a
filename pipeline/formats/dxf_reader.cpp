#include "pipeline/formats/dxf_reader.h"

#include <cmath>
#include <istream>
#include <map>
#include <memory>

#include "pipeline/formats/dxf_entities.h"
#include "pipeline/formats/dxf_groups.h"
#include "pipeline/formats/dxf_stream.h"
#include "pipeline/formats/source_bytes.h"
#include "dl_creationadapter.h"
#include "dl_dxf.h"

namespace {

// The most numbers the blocks of a drawing may hold (they are kept until
// the drawing is read).
constexpr std::size_t kMaxBlockNumbers = 32u << 20;

// dxflib's events: entities of blocks are kept, those of the drawing
// itself are drawn as they come.
class DxfBuilder : public DxfGroupSink {
 public:
  DxfBuilder(ConvertedDesign* out, DxfLineBuffer* lines, double unit_cm)
      : out_(out), lines_(lines), outline_(out, &blocks_, &layer_colours_), unit_cm_(unit_cm > 0 ? unit_cm : 0.1),
        fixed_unit_(unit_cm > 0) {}

  long skipped() const { return skipped_; }
  void Finish() { Flush(); }
  void SkipEntity() override { Skip(); }

  void setVariableInt(const std::string& key, int value, int code) override { Variable(key.c_str(), value); }

  void addLayer(const DL_LayerData& d) override { layer_colours_[d.name] = getAttributes().getColor(); }
  void addBlock(const DL_BlockData& d) override {
    Flush();
    DxfBlock& block = blocks_[d.name];
    block = DxfBlock{d.bpx, d.bpy, d.bpz, {}};
    block_ = &block;
  }
  void endBlock() override {
    Flush();
    block_ = nullptr;
  }

  void addLine(const DL_LineData& d) override { Take(Make(DxfEntity::Kind::Line, {d.x1, d.y1, d.z1, d.x2, d.y2, d.z2})); }
  void addArc(const DL_ArcData& d) override {
    Take(InPlane(Make(DxfEntity::Kind::Arc, {d.cx, d.cy, d.cz, d.radius, d.angle1, d.angle2})));
  }
  void addCircle(const DL_CircleData& d) override {
    Take(InPlane(Make(DxfEntity::Kind::Circle, {d.cx, d.cy, d.cz, d.radius})));
  }
  void addEllipse(const DL_EllipseData& d) override {
    DxfEntity e = Make(DxfEntity::Kind::Ellipse, {d.cx, d.cy, d.cz, d.mx, d.my, d.ratio, d.angle1, d.angle2});
    // An ellipse lies in the drawing's coordinates; its normal only says
    // which way its parameter turns.
    const double* n = getExtrusion()->getDirection();
    e.reversed = n[2] < 0;
    Take(std::move(e));
  }
  void addPolyline(const DL_PolylineData& d) override {
    Flush();
    pending_ = std::make_unique<DxfEntity>(Make(DxfEntity::Kind::Polyline, {}));
    pending_->closed = (d.flags & 1) != 0;
    // A 2-D polyline lies in its own plane; 3-D polylines and meshes do not.
    if ((d.flags & (8 | 16 | 64)) == 0) *pending_ = InPlane(std::move(*pending_));
  }
  void addVertex(const DL_VertexData& d) override {
    if (pending_ && pending_->kind == DxfEntity::Kind::Polyline) Push(&pending_->points, {d.x, d.y, d.z, d.bulge});
  }
  void addSpline(const DL_SplineData& d) override {
    Flush();
    pending_ = std::make_unique<DxfEntity>(Make(DxfEntity::Kind::Spline, {}));
    pending_->degree = static_cast<int>(d.degree);
    pending_->closed = false;
  }
  void addControlPoint(const DL_ControlPointData& d) override {
    if (pending_ && pending_->kind == DxfEntity::Kind::Spline) Push(&pending_->points, {d.x, d.y, d.z, d.w});
  }
  void addKnot(const DL_KnotData& d) override {
    if (pending_ && pending_->kind == DxfEntity::Kind::Spline) Push(&pending_->knots, {d.k});
  }
  void addFitPoint(const DL_FitPointData& d) override {
    if (pending_ && pending_->kind == DxfEntity::Kind::Spline) Push(&fit_points_, {d.x, d.y, d.z, 1});
  }
  void addInsert(const DL_InsertData& d) override {
    DxfEntity e = Make(DxfEntity::Kind::Insert, {d.ipx, d.ipy, d.ipz, d.sx, d.sy, d.sz, d.angle,
                                                 static_cast<double>(d.cols), static_cast<double>(d.rows), d.colSp,
                                                 d.rowSp});
    e.block = d.name;
    Take(InPlane(std::move(e)));
  }
  void endEntity() override { Flush(); }
  void endSequence() override { Flush(); }

  // What is not cut.
  void addPoint(const DL_PointData&) override { Skip(); }
  void addXLine(const DL_XLineData&) override { Skip(); }
  void addRay(const DL_RayData&) override { Skip(); }
  void addText(const DL_TextData&) override { Skip(); }
  void addMText(const DL_MTextData&) override { Skip(); }
  void addArcAlignedText(const DL_ArcAlignedTextData&) override { Skip(); }
  void addAttribute(const DL_AttributeData&) override { Skip(); }
  void addHatch(const DL_HatchData&) override { Skip(); }
  void addImage(const DL_ImageData&) override { Skip(); }
  void addSolid(const DL_SolidData&) override { Skip(); }
  void addTrace(const DL_TraceData&) override { Skip(); }
  void add3dFace(const DL_3dFaceData&) override { Skip(); }
  void addLeader(const DL_LeaderData&) override { Skip(); }
  void addDimAlign(const DL_DimensionData&, const DL_DimAlignedData&) override { Skip(); }
  void addDimLinear(const DL_DimensionData&, const DL_DimLinearData&) override { Skip(); }
  void addDimRadial(const DL_DimensionData&, const DL_DimRadialData&) override { Skip(); }
  void addDimDiametric(const DL_DimensionData&, const DL_DimDiametricData&) override { Skip(); }
  void addDimAngular3P(const DL_DimensionData&, const DL_DimAngular3PData&) override { Skip(); }
  void addDimOrdinate(const DL_DimensionData&, const DL_DimOrdinateData&) override { Skip(); }

 private:
  void Variable(const char* key, int value) {
    if (!fixed_unit_ && std::string(key) == "$INSUNITS") unit_cm_ = DxfReader::UnitOfInsunits(value);
  }
  // The entity's coordinates are in the plane of its extrusion direction
  // (its object coordinate system): the arbitrary axis algorithm gives the
  // plane's axes, seen from above. CAD programs write a mirrored entity
  // with the direction 0,0,-1: X runs the other way.
  DxfEntity InPlane(DxfEntity e) {
    const double* n = getExtrusion()->getDirection();
    double nx = n[0], ny = n[1], nz = n[2];
    double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(length > 1e-12) || !std::isfinite(length)) return e;
    nx /= length, ny /= length, nz /= length;
    if (nx == 0 && ny == 0 && nz > 0) return e;
    double ax, ay, az;
    if (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64) {
      ax = nz, ay = 0, az = -nx;  // world Y x N
    } else {
      ax = -ny, ay = nx, az = 0;  // world Z x N
    }
    double a = std::sqrt(ax * ax + ay * ay + az * az);
    ax /= a, ay /= a, az /= a;
    double bx = ny * az - nz * ay, by = nz * ax - nx * az;  // N x Ax
    e.plane = Affine{ax, ay, bx, by, 0, 0};
    e.in_plane = true;
    return e;
  }
  void Skip() {
    Flush();
    ++skipped_;
  }
  DxfEntity Make(DxfEntity::Kind kind, std::initializer_list<double> values) {
    DxfEntity e;
    e.kind = kind;
    e.layer = getAttributes().getLayer();
    e.colour = getAttributes().getColor();
    e.values.assign(values);
    e.line = lines_->entity_line();
    return e;
  }
  void Push(std::vector<double>* to, std::initializer_list<double> values) {
    if (!Count(values.size())) return;
    to->insert(to->end(), values);
  }
  // Block contents and a pending polyline's points count against the cap.
  bool Count(std::size_t numbers) {
    held_ += numbers;
    if (held_ <= kMaxBlockNumbers) return true;
    out_->Fail("the drawing's blocks and polylines hold more than " + std::to_string(kMaxBlockNumbers / 4) +
                   " points",
               lines_->line());
    return false;
  }
  void Flush() {
    if (!pending_) return;
    std::unique_ptr<DxfEntity> e = std::move(pending_);
    if (e->kind == DxfEntity::Kind::Spline && e->points.empty()) {
      e->points.swap(fit_points_);
      e->fit_points_only = true;
    }
    fit_points_.clear();
    Take(std::move(*e));
  }
  void Take(DxfEntity e) {
    if (e.kind != DxfEntity::Kind::Polyline && e.kind != DxfEntity::Kind::Spline) Flush();
    if (out_->failed()) return;
    if (block_ != nullptr) {
      if (Count(e.values.size())) block_->entities.push_back(std::move(e));
      return;
    }
    if (e.kind == DxfEntity::Kind::Polyline || e.kind == DxfEntity::Kind::Spline) {
      held_ -= std::min(held_, e.points.size() + e.knots.size());
    }
    double unit = fixed_unit_ || lines_->insunits() < 0 ? unit_cm_ : DxfReader::UnitOfInsunits(lines_->insunits());
    DxfPlacement model;
    model.map = Affine::Scale(unit, unit);
    model.z_scale = unit;
    outline_.Emit(e, model);
  }

  ConvertedDesign* out_;
  DxfLineBuffer* lines_;
  std::map<std::string, DxfBlock> blocks_;
  std::map<std::string, int> layer_colours_;  // colour index by layer name
  DxfOutline outline_;
  DxfBlock* block_ = nullptr;
  std::unique_ptr<DxfEntity> pending_;
  std::vector<double> fit_points_;
  std::size_t held_ = 0;
  double unit_cm_;
  bool fixed_unit_;
  long skipped_ = 0;
};

}  // namespace

bool DxfReader::g_read_with_dxflib = false;

double DxfReader::UnitOfInsunits(int code) {
  switch (code) {
    case 1: return 2.54;         // inches
    case 2: return 30.48;        // feet
    case 5: return 1.0;          // centimetres
    case 6: return 100.0;        // metres
    case 8: return 2.54e-6;      // microinches
    case 9: return 2.54e-3;      // mils
    case 10: return 91.44;       // yards
    case 13: return 1e-4;        // micrometres
    case 14: return 10.0;        // decimetres
    default: return 0.1;         // unitless, millimetres and the rest
  }
}

// What a drawing being read holds: its bytes, lines and groups, and what
// the groups built so far (blocks, a polyline still open).
struct DxfReader::Reading {
  Reading(DxfReader* out, double unit_cm) : lines(&bytes), builder(out, &lines, unit_cm), groups(&lines, &builder) {}
  SourceBytes bytes;
  DxfLineBuffer lines;
  DxfBuilder builder;
  DxfGroupReader groups;
};

DxfReader::DxfReader(double unit_cm) : ConvertedDesign(""), unit_cm_(unit_cm) {}
DxfReader::~DxfReader() = default;

bool DxfReader::Open(const std::string& path) {
  SetPath(path);
  reading_ = std::make_unique<Reading>(this, unit_cm_);
  std::string error;
  if (!reading_->bytes.Open(path, &error)) return FailWith(error);
  if (g_read_with_dxflib) {
    std::istream stream(&reading_->lines);
    DL_Dxf dxf;
    dxf.in(stream, &reading_->builder);
    return Conclude();
  }
  // The first batch: a drawing with nothing to draw or that fails early is
  // refused here.
  return ConvertMore() || !failed();
}

bool DxfReader::ConvertMore() {
  if (reading_ == nullptr || concluded_) return false;
  while (size() < kBatch) {
    if (failed()) return false;
    if (!reading_->groups.Step()) return Conclude() && false;
  }
  return !failed();
}

// At the end of the lines: their faults, the last entity, what was skipped.
bool DxfReader::Conclude() {
  concluded_ = true;
  DxfLineBuffer& lines = reading_->lines;
  if (!lines.CheckEnd()) {
    const std::string& fault = lines.fault();
    return Fail(fault.substr(fault.find(':') + 2), std::stol(fault));
  }
  reading_->builder.Finish();
  if (failed()) return false;
  const long skipped = reading_->builder.skipped();
  if (skipped > 0) {
    SetNotice(reading_->bytes.path() + ": skipped " + std::to_string(skipped) +
              " DXF entities that are not lines, arcs, circles, polylines, splines, ellipses or inserts");
  }
  return Finish();
}
