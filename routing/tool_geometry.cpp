#include "routing/tool_geometry.h"

#include <cmath>

#include "host/messages.h"

namespace {

constexpr float kPassEpsilon = 1.1920929e-7f;
constexpr float kSmallestPassDepth = 0.001f;

// Width along a straight flank from D2 at the tip to D1 at height H1.
float FlankWidth(float depth, const ToolData& t) { return t.D2 + (depth / t.H1) * (t.D1 - t.D2); }

// One notice per distinct request, so a host asking pass by pass sees it once.
void ReportCappedPasses(float depth, float per_pass) {
  // No request equals the starting -1, since GetNumPasses comes here only with a depth above 0.
  static float last_depth = -1.0f, last_per_pass = -1.0f;
  if (depth == last_depth && per_pass == last_per_pass) return;
  last_depth = depth;
  last_per_pass = per_pass;
  ReportMessage(kMessageNotification, "(*v*)A depth of %g at %g per pass needs more than %d passes: only %d are cut.",
                static_cast<double>(depth), static_cast<double>(per_pass), kMaxPasses, kMaxPasses);
}

}  // namespace

float TES_API GetDiameterFromDepth(float depth, const ToolDef* tool) {
  if (tool == nullptr) return 0.0f;
  const ToolData& t = tool->tool;
  // The negated test turns NaN into 0 as well as negative depths.
  if (!(depth > 0.0f)) depth = 0.0f;
  // Has to precede the flank formula: with H1 at 0 the call ends here, so FlankWidth does not
  // divide by 0.
  if (depth >= t.H1) return t.D1;
  switch (t.Type) {
    case kToolVBit:
    case kToolConical:
    case kToolRoundBottom:
    case kToolFlatBottom:
    case kToolEngraver:
      return FlankWidth(depth, t);
    case kToolDoubleConical:
      if (depth > t.H2) return FlankWidth(depth, t);
      return t.H2 > 0.0f ? (depth / t.H2) * t.D2 : t.D2;
    default:
      return t.D1;
  }
}

int TES_API GetNumPasses(const ToolDef* tool, int pass, float* out) {
  if (tool == nullptr) return 0;
  float total = tool->Depth;
  float step = tool->DepthPerPass;
  if (!std::isfinite(total)) total = 0.0f;
  if (!(total > 0.0f) || !(step > kSmallestPassDepth) || !std::isfinite(step)) {
    if (out != nullptr) *out = total;
    return 1;
  }
  float quotient = total / step;
  int count = 0;
  float last = step;
  // Tested before the cast below, because converting a float too large for int is undefined.
  if (quotient >= static_cast<float>(kMaxPasses)) {
    ReportCappedPasses(total, step);
    count = kMaxPasses;
  } else {
    int whole = static_cast<int>(quotient);
    float rest = total - static_cast<float>(whole) * step;
    // Depth 1 at 0.3 per pass: whole is 3 and rest about 0.1, so 4 passes, the last of 0.1. At
    // 0.25 nothing is left, so 4 passes, the last a full 0.25. The epsilon keeps a rounding
    // residue from adding a pass.
    count = rest > kPassEpsilon ? whole + 1 : whole;
    if (rest > kPassEpsilon) last = rest;
  }
  if (out != nullptr) {
    if (pass == 0) {
      *out = last;
    } else if (pass > 0 && pass < count) {
      *out = static_cast<float>(pass) * step;
    } else {
      *out = total;
    }
  }
  return count;
}

float GetDefaultPassDepth(const ToolDef* tool) {
  if (tool == nullptr) return 0.0f;
  const ToolData& t = tool->tool;
  switch (t.Type) {
    case kToolDoubleConical:
    case kToolRound:
      // Negative when H2 exceeds H1; LoadToolDef then puts H1 in its place.
      return t.H1 - t.H2;
    case kToolVBit:
    case kToolConical:
    case kToolRoundBottom:
    case kToolFlatBottom:
      // With D1 2 and D2 0.5, half the diameter is 1, wider than the tip, so a pass is H1 / 2;
      // with D2 at 1 it is H1.
      return t.D1 / 2.0f > t.D2 ? t.H1 / 2.0f : t.H1;
    default:
      return t.H1;
  }
}
