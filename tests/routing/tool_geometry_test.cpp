// The geometry of the bits: width at a depth for every type, pass counts
// and the default depth of one pass.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/scripted_user.h"
#include "routing/tool_geometry.h"
#include "support/tool_base.h"

namespace {

ToolDef Tool(int type, float d1, float h1, float d2, float h2) {
  ToolDef def{};
  def.tool.Type = static_cast<int16_t>(type);
  def.tool.D1 = d1;
  def.tool.H1 = h1;
  def.tool.D2 = d2;
  def.tool.H2 = h2;
  return def;
}

TEST(ToolGeometry, WidthAtDepthForEveryType) {
  struct Case {
    int type;
    float d1, h1, d2, h2, depth, width;
  } cases[] = {
      {10, 1.27f, 1.27f, 0, 0, 0.1f, 1.27f},             // end mill: always D1
      {11, 1.27f, 0.635f, 0, 90, 0.3175f, 0.635f},       // V-bit halfway up the cone
      {11, 1.27f, 0.635f, 0, 90, 0.635f, 1.27f},         // at the cutting height
      {11, 1.27f, 0.635f, 0, 90, 5.0f, 1.27f},           // beyond it
      {11, 1.27f, 0.635f, 0, 90, -1.0f, 0.0f},           // above the tip: the tip
      {12, 1.0f, 1.0f, 0.2f, 90, 0.5f, 0.6f},            // conical with a tip
      {13, 1.27f, 0.635f, 0.635f, 0.3175f, 0.2f, 0.4f},  // double conical, tip cone
      {13, 1.27f, 0.635f, 0.635f, 0.3175f, 0.5f, 1.135f},  // double conical, upper flank
      {13, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f, 0.5f},          // no tip cone: no division
      {14, 1.27f, 2.54f, 0, 0.1f, 0.05f, 1.27f},         // round: always D1
      {15, 0.175f, 0.1516f, 0.02f, 60, 0.0f, 0.02f},     // round bottom at the tip
      {16, 0.175f, 0.1516f, 0.02f, 60, 0.0758f, 0.0975f},  // flat bottom halfway
      {17, 0.175f, 0.1516f, 0.02f, 60, 0.2f, 0.175f},    // engraver past its height
      {9, 1.0f, 1.0f, 0.2f, 0, 0.5f, 1.0f},              // unknown type: D1
      {11, 1.0f, 0.0f, 0.0f, 0, 0.0f, 1.0f},             // zero height: D1, no division
  };
  for (const Case& c : cases) {
    ToolDef def = Tool(c.type, c.d1, c.h1, c.d2, c.h2);
    EXPECT_NEAR(GetDiameterFromDepth(c.depth, &def), c.width, 1e-5) << c.type << " at " << c.depth;
  }
  EXPECT_EQ(GetDiameterFromDepth(1.0f, nullptr), 0.0f);
}

TEST(ToolGeometry, PassCountsAndTheDepthOfEachPass) {
  struct Case {
    float depth, per_pass;
    int passes;
    float pass0, pass1, pass_last;  // out for pass 0, 1 and the result
  } cases[] = {
      {1.0f, 0.5f, 2, 0.5f, 0.5f, 1.0f},
      {1.0f, 0.3f, 4, 0.1f, 0.3f, 1.0f},      // a shorter last pass
      {0.9f, 0.3f, 3, 0.3f, 0.3f, 0.9f},      // no remainder left
      {0.0f, 0.3f, 1, 0.0f, 0.0f, 0.0f},      // nothing to cut
      {1.0f, 0.001f, 1, 1.0f, 1.0f, 1.0f},    // a depth per pass too small to count
      {1.0f, 0.0f, 1, 1.0f, 1.0f, 1.0f},      // zero per pass: no division
      {-1.0f, 0.3f, 1, -1.0f, -1.0f, -1.0f},  // a negative depth is one pass
      {0.2f, 0.5f, 1, 0.2f, 0.2f, 0.2f},      // shallower than one pass
  };
  for (const Case& c : cases) {
    ToolDef def = Tool(10, 1, 1, 0, 0);
    def.Depth = c.depth;
    def.DepthPerPass = c.per_pass;
    float out[3] = {-9, -9, -9};
    EXPECT_EQ(GetNumPasses(&def, 0, &out[0]), c.passes) << c.depth << "/" << c.per_pass;
    GetNumPasses(&def, 1, &out[1]);
    GetNumPasses(&def, c.passes, &out[2]);
    EXPECT_NEAR(out[0], c.pass0, 1e-6) << c.depth << "/" << c.per_pass;
    EXPECT_NEAR(out[1], c.pass1, 1e-6) << c.depth << "/" << c.per_pass;
    EXPECT_NEAR(out[2], c.pass_last, 1e-6) << c.depth << "/" << c.per_pass;
  }
  EXPECT_EQ(GetNumPasses(nullptr, 0, nullptr), 0);
}

TEST(ToolGeometry, AnEndlessPassCountIsCappedWithOneNotice) {
  ToolBase base("");
  ToolDef def = Tool(10, 1, 1, 0, 0);
  def.Depth = 1e30f;
  def.DepthPerPass = 0.002f;
  EXPECT_EQ(GetNumPasses(&def, 0, nullptr), kMaxPasses);
  EXPECT_EQ(GetNumPasses(&def, 5, nullptr), kMaxPasses);
  def.Depth = NAN;
  float out = -1;
  EXPECT_EQ(GetNumPasses(&def, 0, &out), 1);
  EXPECT_EQ(out, 0.0f);
  EXPECT_EQ(ui::script::BoxLog().size(), 1u);
}

TEST(ToolGeometry, DefaultPassDepth) {
  struct Case {
    int type;
    float d1, h1, d2, h2, expected;
  } cases[] = {
      {10, 1.27f, 1.27f, 0, 0, 1.27f},
      {11, 1.27f, 0.635f, 0, 90, 0.3175f},     // narrow tip: half the height
      {11, 1.27f, 0.635f, 0.7f, 90, 0.635f},   // tip wider than half D1: the height
      {13, 1.27f, 0.635f, 0.635f, 0.3175f, 0.3175f},
      {14, 1.27f, 2.54f, 0, 0.1f, 2.44f},
      {16, 0.175f, 0.1516f, 0.02f, 60, 0.0758f},
      {17, 0.175f, 0.1516f, 0.02f, 60, 0.1516f},  // the engraver cuts its height
  };
  for (const Case& c : cases) {
    ToolDef def = Tool(c.type, c.d1, c.h1, c.d2, c.h2);
    EXPECT_NEAR(GetDefaultPassDepth(&def), c.expected, 1e-6) << c.type;
  }
}

}  // namespace
