#include "pipeline/pass_plan.h"

#include <algorithm>

#include "tesout/tools.h"

double PassPlan::DepthOf(int pass) const {
  if (pass >= count) return target_cm;
  return std::min(pass * per_pass_cm, target_cm);
}

PassPlan MakePassPlan(double per_pass_cm, double target_cm) {
  PassPlan plan;
  plan.per_pass_cm = per_pass_cm;
  plan.target_cm = target_cm;
  if (per_pass_cm > 0) {
    ToolDef def{};
    def.DepthPerPass = static_cast<float>(per_pass_cm);
    def.Depth = static_cast<float>(target_cm);
    plan.count = std::max(1, GetNumPasses(&def, 0, nullptr));
  }
  return plan;
}
