#include "pipeline/formats/converted_design.h"

#include <cmath>
#include <cstdio>

bool ConvertedDesign::Fail(const std::string& reason, long line) {
  if (error_.empty()) error_ = path_ + ":" + (line > 0 ? std::to_string(line) + ":" : "") + " " + reason;
  return false;
}

bool ConvertedDesign::Length(double v, long line) {
  if (std::isfinite(v) && std::fabs(v) <= DesignReader::kMaxLengthCm) return true;
  char text[64];
  std::snprintf(text, sizeof text, "%.6g", v);
  return Fail(std::string("length ") + text + " cm is beyond the 100 m a design may span", line);
}

bool ConvertedDesign::Add(const Record& r) {
  if (!error_.empty()) return false;
  if (count_ >= kMaxCommands) {
    return Fail("the design has more than " + std::to_string(kMaxCommands) + " commands", r.line);
  }
  ++count_;
  records_.push_back(r);
  return true;
}

bool ConvertedDesign::MoveTo(double x, double y, long line) {
  if (!Length(x, line) || !Length(y, line)) return false;
  x_ = x;
  y_ = y;
  return Add({DesignOp::Move, false, 0, static_cast<int32_t>(line), x, y, 0, 0});
}

bool ConvertedDesign::LineTo(double x, double y, long line) {
  if (!Length(x, line) || !Length(y, line)) return false;
  x_ = x;
  y_ = y;
  ++drawn_;
  return Add({DesignOp::Line, false, 0, static_cast<int32_t>(line), x, y, 0, 0});
}

bool ConvertedDesign::ArcTo(double x, double y, double cx, double cy, bool clockwise, long line) {
  if (!Length(x, line) || !Length(y, line) || !Length(cx, line) || !Length(cy, line)) return false;
  x_ = x;
  y_ = y;
  ++drawn_;
  return Add({DesignOp::Arc, clockwise, 0, static_cast<int32_t>(line), x, y, cx, cy});
}

bool ConvertedDesign::Line3dTo(double x, double y, double z, long line) {
  if (!Length(x, line) || !Length(y, line)) return false;
  if (!(std::fabs(z) <= DesignReader::kMaxDepthCm)) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", z);
    return Fail(std::string("Z ") + text + " cm is outside -100..100 cm", line);
  }
  x_ = x;
  y_ = y;
  ++drawn_;
  return Add({DesignOp::Line3d, false, 0, static_cast<int32_t>(line), x, y, z, 0});
}

bool ConvertedDesign::Layer(const std::string& name, long line, int32_t rgb) {
  auto found = layers_.find(name);
  int number = found != layers_.end() ? found->second : static_cast<int>(layers_.size()) + 1;
  if (found == layers_.end()) {
    if (layers_.size() >= 10000) return Fail("the design has more than 10000 layers", line);
    layers_.emplace(name, number);
    layer_names_.push_back(name);
    layer_colours_.push_back(rgb);
  } else if (layer_colours_[static_cast<std::size_t>(number) - 1] < 0) {
    layer_colours_[static_cast<std::size_t>(number) - 1] = rgb;
  }
  if (number == current_layer_) return true;
  current_layer_ = number;
  return Add({DesignOp::Layer, false, number, static_cast<int32_t>(line), 0, 0, 0, 0});
}

bool ConvertedDesign::Finish(const std::string& why_nothing) {
  if (!error_.empty()) return false;
  if (drawn_ == 0) return Fail("the design draws nothing" + (why_nothing.empty() ? "" : " (" + why_nothing + ")"), 0);
  return true;
}

bool ConvertedDesign::Next(DesignCommand* c) {
  while (error_.empty() && next_ >= records_.size()) {
    if (converted_) return false;
    records_.clear();
    next_ = 0;
    converted_ = !ConvertMore();
  }
  if (!error_.empty()) return false;
  const Record& r = records_[next_++];
  *c = DesignCommand{};
  c->op = r.op;
  c->clockwise = r.clockwise;
  c->number = r.number;
  c->x = r.x;
  c->y = r.y;
  line_ = r.line;
  switch (r.op) {
    case DesignOp::Arc:
      c->cx = r.cx;
      c->cy = r.cy;
      c->start_x = play_x_;
      c->start_y = play_y_;
      break;
    case DesignOp::Line3d:
      c->z = r.cx;
      break;
    case DesignOp::Layer:
      c->name = layer_names_[static_cast<std::size_t>(r.number) - 1];
      c->rgb = layer_colours_[static_cast<std::size_t>(r.number) - 1];
      return true;
    default:
      break;
  }
  play_x_ = r.x;
  play_y_ = r.y;
  return true;
}
