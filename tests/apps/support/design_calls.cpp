#include "support/design_calls.h"

#include <cmath>
#include <cstdio>

#include "pipeline/design_source.h"
#include "pipeline/formats/design_input.h"

namespace {

std::string Number(double v) {
  char text[40];
  double r = std::round(v * 10000) / 10000;
  // Negative zero equals 0, so -0.00004, which rounds to -0, prints as "0".
  if (r == 0) r = 0;  // no "-0"
  std::snprintf(text, sizeof text, "%.4f", r);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  // The zeros stop at the point: 10 goes from "10.0000" to "10." to "10", and 2.54 ends as "2.54".
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string Call(const DesignCommand& c) {
  switch (c.op) {
    case DesignOp::Move: return "move " + Number(c.x) + " " + Number(c.y);
    case DesignOp::Line: return "line " + Number(c.x) + " " + Number(c.y);
    case DesignOp::Arc:
      return "arc " + Number(c.x) + " " + Number(c.y) + " " + Number(c.cx) + " " + Number(c.cy) +
             (c.clockwise ? " cw" : " ccw");
    case DesignOp::Line3d: return "line3d " + Number(c.x) + " " + Number(c.y) + " " + Number(c.z);
    case DesignOp::Pen: return "pen " + std::to_string(c.number);
    case DesignOp::Layer: return "layer " + std::to_string(c.number);
    default: return "other";
  }
}

DesignCalls Collect(const std::string& path, const DesignReadOptions& options) {
  DesignCalls out;
  std::unique_ptr<DesignStream> stream = OpenDesignStream(path, options, &out.error);
  if (stream == nullptr) return out;
  DesignCommand c;
  while (stream->Next(&c)) out.calls.push_back(Call(c));
  // Calls read before a failure stay in the list beside the error.
  out.error = stream->error();
  out.notice = stream->notice();
  return out;
}

}  // namespace

DesignCalls ReadDesignCalls(const std::string& name, const std::string& bytes, const DesignReadOptions& options) {
  DesignSource source;
  DesignCalls out;
  if (!source.OpenBytes(name, bytes, &out.error)) return out;
  source.MakeCurrent();
  return Collect(name, options);
}

DesignCalls ReadDesignFileCalls(const std::string& path, const DesignReadOptions& options) {
  return Collect(path, options);
}
