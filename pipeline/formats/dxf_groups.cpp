#include "pipeline/formats/dxf_groups.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace {

constexpr int kMaxGroupCode = 1100;  // dxflib keeps no value of a higher code
constexpr double kFullTurn = 2 * 3.14159265358979323846;

// The group codes whose values a call reads, each with its slot.
constexpr int kReadCodes[] = {2,  8,  10, 11, 20, 21, 30, 31, 38, 40,  41,  42,
                              43, 44, 45, 50, 51, 62, 70, 71, 72, 210, 220, 230};
constexpr int kSlots = sizeof kReadCodes / sizeof kReadCodes[0];

const std::array<signed char, kMaxGroupCode>& SlotOfCode() {
  static const std::array<signed char, kMaxGroupCode> slots = [] {
    std::array<signed char, kMaxGroupCode> s{};
    s.fill(-1);
    for (int i = 0; i < kSlots; ++i) s[kReadCodes[i]] = static_cast<signed char>(i);
    return s;
  }();
  return slots;
}

int Slot(int code) { return code >= 0 && code < kMaxGroupCode ? SlotOfCode()[code] : -1; }

// As a string stream reads a number: blanks first, then the longest number.
// The line reader has checked the values of real groups.
double ToReal(const std::string& text) {
  const char* p = text.c_str();
  const char* end = p + text.size();
  while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == '\v' || *p == '\f')) ++p;
  if (p < end && *p == '+') ++p;
  double v = 0;
  auto [at, fault] = std::from_chars(p, end, v);
  return fault == std::errc() ? v : 0;
}

int ToInt(std::string_view text) {
  char digits[64];
  if (text.size() >= sizeof digits) return static_cast<int>(std::strtol(std::string(text).c_str(), nullptr, 10));
  text.copy(digits, text.size());
  digits[text.size()] = '\0';
  return static_cast<int>(std::strtol(digits, nullptr, 10));
}

}  // namespace

DxfGroupReader::DxfGroupReader(DxfLineBuffer* lines, DxfGroupSink* out)
    : lines_(lines), out_(out), values_(kSlots), present_(kSlots, 0), min_code_(INT_MAX) {}

bool DxfGroupReader::Step() {
  if (ended_) return false;
  const std::string* code_line = lines_->NextLine();
  if (code_line == nullptr) {
    ended_ = true;
    return false;
  }
  const int code = lines_->code();
  const std::string* value_line = lines_->NextLine();
  // A group whose value line is missing still counts, with an empty value.
  std::string_view value = value_line != nullptr ? std::string_view(*value_line) : std::string_view();
  while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) value.remove_suffix(1);
  // The line reader has read the number of a group of real numbers.
  real_ = value_line != nullptr ? lines_->real_value() : 0;
  Group(code, value);
  ended_ = value_line == nullptr;
  return !ended_;
}

void DxfGroupReader::Group(int code, std::string_view value) {
  if (code == 999) return;  // a comment
  if (code == 0 || code == 9) {
    StartObject(value);
    return;
  }
  if (code >= kMaxGroupCode) return;
  if (object_ == Object::LwPolyline) LwPolylineGroup(code, value);
  if (object_ == Object::Spline) SplineGroup(code, value);
  // Extended data (1000-1071) goes to calls the builder does not take.
  if (code < 1000 || code > 1071) Store(code, value);
}

void DxfGroupReader::Store(int code, std::string_view value) {
  if (code < min_code_ || code == min_code_) {
    min_code_ = code;
    min_value_.assign(value);
  }
  int slot = Slot(code);
  if (slot < 0) return;
  values_[slot].assign(value);
  present_[slot] = 1;
}

bool DxfGroupReader::Has(int code) const {
  int slot = Slot(code);
  return slot >= 0 && present_[slot];
}

const std::string& DxfGroupReader::Text(int code) const { return values_[Slot(code)]; }

double DxfGroupReader::Real(int code, double fallback) const { return Has(code) ? ToReal(Text(code)) : fallback; }

int DxfGroupReader::Integer(int code, int fallback) const { return Has(code) ? ToInt(Text(code)) : fallback; }

// A group 0 or 9: the object before it is complete and handed on with the
// attributes and extrusion of its groups; then the next one starts.
void DxfGroupReader::StartObject(std::string_view value) {
  out_->setAttributes(DL_Attributes(Has(8) ? Text(8) : "0", Integer(62, 256), -1, -1, "BYLAYER", -1));
  const int elevation = object_ == Object::LwPolyline ? 38 : 30;
  out_->setExtrusion(Real(210, 0.0), Real(220, 0.0), Real(230, 1.0), Real(elevation, 0.0));
  AddObject();
  std::fill(present_.begin(), present_.end(), 0);
  min_code_ = INT_MAX;
  const Object previous = object_;
  static const std::pair<const char*, Object> kNames[] = {
      {"LAYER", Object::Layer}, {"BLOCK", Object::Block}, {"ENDBLK", Object::EndBlock}, {"POINT", Object::Point},
      {"LINE", Object::Line}, {"XLINE", Object::XLine}, {"RAY", Object::Ray}, {"POLYLINE", Object::Polyline},
      {"LWPOLYLINE", Object::LwPolyline}, {"VERTEX", Object::Vertex}, {"SPLINE", Object::Spline},
      {"ARC", Object::Arc}, {"ELLIPSE", Object::Ellipse}, {"CIRCLE", Object::Circle}, {"INSERT", Object::Insert},
      {"TEXT", Object::Text}, {"MTEXT", Object::MText}, {"ARCALIGNEDTEXT", Object::ArcAlignedText},
      {"ATTRIB", Object::Attribute}, {"DIMENSION", Object::Dimension}, {"LEADER", Object::Leader},
      {"HATCH", Object::Hatch}, {"IMAGE", Object::Image}, {"TRACE", Object::Trace}, {"SOLID", Object::Solid},
      {"3DFACE", Object::Face3d}, {"SEQEND", Object::SeqEnd}};
  object_ = Object::Unknown;
  if (!value.empty() && value[0] == '$') {
    object_ = Object::Setting;
    setting_.assign(value);
  } else {
    for (const auto& [name, object] : kNames) {
      if (value == name) {
        object_ = object;
        break;
      }
    }
  }
  // The end of an old-style POLYLINE's vertices.
  if (previous == Object::Vertex && object_ != Object::Vertex) out_->endEntity();
}

// A layer of the LAYER table; one without a colour is white (7).
void DxfGroupReader::AddLayer() {
  if (!Has(2) || Text(2).empty()) return;
  const int colour = Integer(62, 256);
  if (colour == 0 || colour == 256) out_->setAttributes(DL_Attributes(Has(8) ? Text(8) : "0", 7, -1, -1, "BYLAYER", -1));
  out_->addLayer(DL_LayerData(Text(2), Integer(70, 0)));
}

void DxfGroupReader::AddObject() {
  switch (object_) {
    case Object::Setting: AddSetting(); break;
    case Object::Block: {
      const std::string name = Has(2) ? Text(2) : "";
      if (!name.empty()) out_->addBlock(DL_BlockData(name, Integer(70, 0), Real(10, 0), Real(20, 0), Real(30, 0)));
      break;
    }
    case Object::EndBlock: out_->endBlock(); break;
    case Object::Layer: AddLayer(); break;
    case Object::Line:
      out_->addLine(DL_LineData(Real(10, 0), Real(20, 0), Real(30, 0), Real(11, 0), Real(21, 0), Real(31, 0)));
      break;
    case Object::Polyline:
    case Object::LwPolyline: AddPolyline(); break;
    case Object::Vertex: {
      const int flags = Integer(70, 0);
      if ((flags & 128) && !(flags & 64)) break;  // a face of a mesh
      out_->addVertex(DL_VertexData(Real(10, 0), Real(20, 0), Real(30, 0), Real(42, 0)));
      break;
    }
    case Object::Spline: AddSpline(); break;
    case Object::Arc:
      out_->addArc(DL_ArcData(Real(10, 0), Real(20, 0), Real(30, 0), Real(40, 0), Real(50, 0), Real(51, 0)));
      break;
    case Object::Circle: out_->addCircle(DL_CircleData(Real(10, 0), Real(20, 0), Real(30, 0), Real(40, 0))); break;
    case Object::Ellipse:
      out_->addEllipse(DL_EllipseData(Real(10, 0), Real(20, 0), Real(30, 0), Real(11, 0), Real(21, 0), Real(31, 0),
                                      Real(40, 1.0), Real(41, 0), Real(42, kFullTurn)));
      break;
    case Object::Insert: {
      const std::string name = Has(2) ? Text(2) : "";
      if (name.empty()) break;
      out_->addInsert(DL_InsertData(name, Real(10, 0), Real(20, 0), Real(30, 0), Real(41, 1.0), Real(42, 1.0),
                                    Real(43, 1.0), Real(50, 0), Integer(70, 1), Integer(71, 1), Real(44, 0),
                                    Real(45, 0)));
      break;
    }
    case Object::Point:
    case Object::XLine:
    case Object::Ray:
    case Object::Text:
    case Object::MText:
    case Object::ArcAlignedText:
    case Object::Attribute:
    case Object::Trace:
    case Object::Solid:
    case Object::Face3d: out_->SkipEntity(); break;
    case Object::Hatch:
    case Object::Image:
    case Object::Leader:
      out_->SkipEntity();
      out_->endEntity();
      break;
    case Object::Dimension: {
      const int type = Integer(70, 0) & 7;
      // Type 2 (angular, two lines) and 7 have no call the builder takes.
      if (type != 2 && type != 7) out_->SkipEntity();
      break;
    }
    case Object::SeqEnd: out_->endSequence(); break;
    case Object::Unknown: break;
  }
}

// A setting whose first group is an integer (60-99) is a variable for the
// builder ($INSUNITS); dxflib's other kinds of settings it does not take.
void DxfGroupReader::AddSetting() {
  if (min_code_ >= 60 && min_code_ <= 99) out_->setVariableInt(setting_, ToInt(min_value_), min_code_);
}

void DxfGroupReader::LwPolylineGroup(int code, std::string_view value) {
  if (code == 90) {
    max_vertices_ = ToInt(value);
    if (max_vertices_ > 0) vertices_.assign(4 * static_cast<std::size_t>(max_vertices_), 0.0);
    vertex_index_ = -1;
    return;
  }
  if (code != 10 && code != 20 && code != 30 && code != 42) return;
  if (vertex_index_ < max_vertices_ - 1 && code == 10) ++vertex_index_;
  if (vertex_index_ < 0 || vertex_index_ >= max_vertices_) return;
  vertices_[4 * static_cast<std::size_t>(vertex_index_) + (code == 42 ? 3 : code / 10 - 1)] = real_;
}

void DxfGroupReader::AddPolyline() {
  out_->addPolyline(DL_PolylineData(max_vertices_, Integer(71, 0), Integer(72, 0), Integer(70, 0)));
  max_vertices_ = std::min(max_vertices_, vertex_index_ + 1);
  if (object_ != Object::LwPolyline) return;
  for (int i = 0; i < max_vertices_; ++i) {
    const double* v = &vertices_[4 * static_cast<std::size_t>(i)];
    out_->addVertex(DL_VertexData(v[0], v[1], v[2], v[3]));
  }
  out_->endEntity();
}

void DxfGroupReader::SplineGroup(int code, std::string_view value) {
  switch (code) {
    case 72:
      max_knots_ = ToInt(value);
      if (max_knots_ > 0) knots_.assign(static_cast<std::size_t>(max_knots_), 0.0);
      knot_index_ = -1;
      return;
    case 73:
      max_control_ = ToInt(value);
      if (max_control_ > 0) {
        control_.assign(3 * static_cast<std::size_t>(max_control_), 0.0);
        weights_.assign(static_cast<std::size_t>(max_control_), 1.0);
      }
      control_index_ = weight_index_ = -1;
      return;
    case 74:
      max_fit_ = ToInt(value);
      if (max_fit_ > 0) fit_.assign(3 * static_cast<std::size_t>(max_fit_), 0.0);
      fit_index_ = -1;
      return;
    case 40:
      if (knot_index_ < max_knots_ - 1) knots_[static_cast<std::size_t>(++knot_index_)] = real_;
      return;
    case 10:
    case 20:
    case 30:
      if (control_index_ < max_control_ - 1 && code == 10) ++control_index_;
      if (control_index_ >= 0 && control_index_ < max_control_) {
        control_[3 * static_cast<std::size_t>(control_index_) + (code / 10 - 1)] = real_;
      }
      return;
    case 11:
    case 21:
    case 31:
      if (fit_index_ < max_fit_ - 1 && code == 11) ++fit_index_;
      if (fit_index_ >= 0 && fit_index_ < max_fit_) {
        fit_[3 * static_cast<std::size_t>(fit_index_) + ((code - 1) / 10 - 1)] = real_;
      }
      return;
    case 41:
      if (weight_index_ < max_control_ - 1) ++weight_index_;
      if (weight_index_ >= 0 && weight_index_ < max_control_) weights_[static_cast<std::size_t>(weight_index_)] = real_;
      return;
    default:
      return;
  }
}

void DxfGroupReader::AddSpline() {
  out_->addSpline(DL_SplineData(Integer(71, 3), max_knots_, max_control_, max_fit_, Integer(70, 4)));
  for (int i = 0; i < max_control_; ++i) {
    const double* p = &control_[3 * static_cast<std::size_t>(i)];
    out_->addControlPoint(DL_ControlPointData(p[0], p[1], p[2], weights_[static_cast<std::size_t>(i)]));
  }
  for (int i = 0; i < max_fit_; ++i) {
    const double* p = &fit_[3 * static_cast<std::size_t>(i)];
    out_->addFitPoint(DL_FitPointData(p[0], p[1], p[2]));
  }
  for (int i = 0; i < max_knots_; ++i) out_->addKnot(DL_KnotData(knots_[static_cast<std::size_t>(i)]));
  out_->endEntity();
}
