// libFuzzer target of the design reader: the checking pass (ScanDesign)
// and a second pass over the same source, compiled from their sources with
// the sanitizers. Besides memory errors and undefined behaviour it stops on
// a pass that disagrees with the first, an error that does not name the
// design, and a command whose values lie outside what the reader promises.
#include <cmath>
#include <cstdint>
#include <string>

#include "tests/apps/fuzz/two_pass_check.h"

namespace {

using fuzz::Finding;
using fuzz::Length;

constexpr const char* kName = "fuzz.tsd";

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
  fuzz::FirstPass pass;
  fuzz::ScanInput(kName, data, size, &pass);
  DesignReader again;
  again.Open(&pass.source);
  fuzz::CompareSecondPass(again, pass, CheckCommand);
  return 0;
}
