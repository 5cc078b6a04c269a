// libFuzzer target of the design reader: the checking pass (ScanDesign)
// and a second pass over the same source, compiled from their sources with
// the sanitizers. Besides memory errors and undefined behaviour it stops on
// a pass that disagrees with the first, an error that does not name the
// design, and a command whose values lie outside what the reader promises.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "apps/tesout/design_bounds.h"
#include "apps/tesout/design_reader.h"
#include "apps/tesout/design_source.h"

namespace {

constexpr const char* kName = "fuzz.tsd";

[[noreturn]] void Finding(const std::string& what) {
  std::fprintf(stderr, "finding: %s\n", what.c_str());
  std::abort();
}

bool Length(double v) { return std::isfinite(v) && std::fabs(v) <= DesignReader::kMaxLengthCm; }

bool Speed(double v, double hi) { return v == 0 || (v >= DesignReader::kMinSpeed && v <= hi); }

// What every command the reader hands out must satisfy.
void CheckCommand(const DesignCommand& c) {
  bool ok = true;
  switch (c.op) {
    case DesignOp::Arc: {
      ok = Length(c.cx) && Length(c.cy) && Length(c.start_x) && Length(c.start_y);
      double r0 = std::hypot(c.start_x - c.cx, c.start_y - c.cy);
      double r1 = std::hypot(c.x - c.cx, c.y - c.cy);
      double tolerance = std::fmax(DesignReader::kArcToleranceCm, DesignReader::kArcToleranceRatio * r0);
      ok = ok && std::fabs(r1 - r0) <= tolerance * (1 + 1e-12);
      [[fallthrough]];
    }
    case DesignOp::Move:
    case DesignOp::Line:
      ok = ok && Length(c.x) && Length(c.y);
      break;
    case DesignOp::Line3d:
      ok = Length(c.x) && Length(c.y) && std::fabs(c.z) <= DesignReader::kMaxDepthCm;
      break;
    case DesignOp::Depth:
      ok = std::fabs(c.depth) <= DesignReader::kMaxDepthCm;
      break;
    case DesignOp::Material:
      ok = c.thickness >= 0 && c.thickness <= DesignReader::kMaxThicknessCm;
      break;
    case DesignOp::Tool:
      ok = Speed(c.xy_speed, DesignReader::kMaxSpeed) && Speed(c.z_speed, DesignReader::kMaxSpeed) &&
           c.w_speed >= 0 && c.w_speed <= DesignReader::kMaxSpindleSpeed && c.dwell >= 0 &&
           c.dwell <= DesignReader::kMaxDwell && c.name.size() <= DesignReader::kMaxLine;
      break;
    default:
      break;
  }
  if (!ok) Finding("a command outside the reader's limits (op " + std::to_string(static_cast<int>(c.op)) + ")");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DesignSource source;
  std::string error;
  if (!source.OpenBytes(kName, std::string(reinterpret_cast<const char*>(data), size), &error)) Finding(error);
  source.MakeCurrent();
  DesignBounds bounds;
  std::string first_error;
  bool first_ok = ScanDesign(kName, &bounds, &first_error);
  if (!first_ok && first_error.rfind(std::string(kName) + ":", 0) != 0) Finding("error without the name: " + first_error);

  DesignReader again;
  again.Open(&source);
  DesignCommand c;
  long commands = 0;
  while (again.Next(&c)) {
    CheckCommand(c);
    ++commands;
  }
  if (commands != bounds.commands || again.error() != first_error) {
    Finding("the second pass disagrees: " + std::to_string(commands) + " commands, \"" + again.error() + "\"");
  }
  return 0;
}
