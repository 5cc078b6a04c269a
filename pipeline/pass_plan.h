// The passes a contour is cut in with a tool of the router's tool library:
// as many as the library's GetNumPasses counts for the design's depth at
// the tool's depth per pass, pass k at k times the depth per pass, the last
// one at the design's depth.
#pragma once

struct PassPlan {
  double per_pass_cm = 0;  // 0: not a library tool, one pass
  double target_cm = 0;    // the design's depth
  int count = 1;           // passes, at least 1

  // The depth of pass k (1-based, cm): min(k × per_pass_cm, target_cm),
  // target_cm for the last pass (and any later k).
  double DepthOf(int pass) const;
};

// The plan for a depth per pass (cm, 0 for none) and a target depth (cm).
// A target at or above the surface, or a depth per pass of 0.001 cm or
// less, is one pass (GetNumPasses).
PassPlan MakePassPlan(double per_pass_cm, double target_cm);
