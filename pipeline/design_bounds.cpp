#include "pipeline/design_bounds.h"

#include <algorithm>
#include <memory>

#include "pipeline/arc_geometry.h"
#include "pipeline/design_reader.h"
#include "pipeline/formats/design_format.h"
#include "pipeline/formats/design_input.h"

void DesignBounds::Add(double x, double y) {
  if (empty) {
    min_x = max_x = x;
    min_y = max_y = y;
    empty = false;
    return;
  }
  min_x = std::min(min_x, x);
  max_x = std::max(max_x, x);
  min_y = std::min(min_y, y);
  max_y = std::max(max_y, y);
}

namespace {

void AddPen(DesignBounds* b, int pen, long line) {
  if (b->highest_pen_line == 0 || pen > b->highest_pen) {
    b->highest_pen = pen;
    b->highest_pen_line = line;
  }
  if (b->lowest_pen_line == 0 || pen < b->lowest_pen) {
    b->lowest_pen = pen;
    b->lowest_pen_line = line;
  }
}

// The depth a layer's read options give it; -1 for none.
double LayerDepthOf(const DesignCommand& c) {
  const auto& depths = CurrentDesignReadOptions().layer_depth_cm;
  auto found = depths.find(c.name.empty() ? std::to_string(c.number) : c.name);
  return found != depths.end() ? found->second : -1;
}

}  // namespace

bool ScanDesign(const std::string& path, DesignBounds* bounds, std::string* error, bool (*stop)()) {
  *bounds = DesignBounds{};
  std::unique_ptr<DesignStream> stream = OpenDesignStream(path, error);
  if (stream == nullptr) return false;
  DesignStream& reader = *stream;
  DesignCommand c;
  double x = 0, y = 0;
  double depth = 0;  // the depth in force
  while (reader.Next(&c)) {
    if ((++bounds->commands & 4095) == 0 && stop != nullptr && stop()) {
      *error = "the job was aborted";
      return false;
    }
    switch (c.op) {
      // Every point the tool cuts through is inside the extent: the start
      // of each cut too, which a move before it put anywhere.
      case DesignOp::Line3d:
        if (bounds->first_line3d == 0) bounds->first_line3d = reader.line_number();
        [[fallthrough]];
      case DesignOp::Line:
        if (c.op == DesignOp::Line && depth <= 0 && bounds->first_surface_cut == 0) {
          bounds->first_surface_cut = reader.line_number();
        }
        bounds->Add(x, y);
        bounds->Add(c.x, c.y);
        break;
      case DesignOp::Arc: {
        if (depth <= 0 && bounds->first_surface_cut == 0) bounds->first_surface_cut = reader.line_number();
        bounds->Add(x, y);
        HostArcRecord arc = MakeArcRecord(c.start_x, c.start_y, c.x, c.y, c.cx, c.cy, c.clockwise);
        ForEachArcExtremePoint(arc, [bounds](Point2 p) { bounds->Add(p.x, p.y); });
        break;
      }
      case DesignOp::Pen:
        AddPen(bounds, c.number, reader.line_number());
        break;
      case DesignOp::Depth:
        depth = c.depth;
        break;
      case DesignOp::Layer:
        if (double d = LayerDepthOf(c); d >= 0) depth = d;
        break;
      default:
        break;
    }
    if (c.op == DesignOp::Move || c.op == DesignOp::Line || c.op == DesignOp::Arc || c.op == DesignOp::Line3d) {
      x = c.x;
      y = c.y;
    }
  }
  *error = reader.error();
  // The format readers refuse an empty drawing themselves; a text design
  // of blanks, comments, moves or a byte-order mark only is refused here.
  if (error->empty() && bounds->empty) *error = path + ": the design draws nothing";
  bounds->notice = reader.notice();
  return error->empty();
}
