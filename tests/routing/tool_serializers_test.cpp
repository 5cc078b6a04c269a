// Tools through the host's item writer and reader: what the items hold,
// round trips, and readers that give too little or too much.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>

#include "routing/tool_serializers.h"

namespace {

// The host's document: items by number.
struct Items {
  std::map<int, std::string> text;
};

int TES_API Record(void* context, int item, const char* text) {
  static_cast<Items*>(context)->text[item] = text;
  return 1;
}

// Copies like a careful host: at most size - 1 characters, terminated.
int TES_API Give(void* context, int item, char* buffer, int size) {
  const std::string& t = static_cast<Items*>(context)->text[item];
  std::snprintf(buffer, static_cast<std::size_t>(size), "%s", t.c_str());
  return 1;
}

// Copies like a careless host: size bytes, no terminator when the item fills them.
int TES_API GiveRaw(void* context, int item, char* buffer, int size) {
  const std::string& t = static_cast<Items*>(context)->text[item];
  std::strncpy(buffer, t.c_str(), static_cast<std::size_t>(size));
  return 1;
}

TEST(ToolSerializers, ItemsHoldTheTextFormsFromTheFirstItemNumber) {
  ToolDef def{{7, 11, 2, 1.27f, 0.635f, 0.0f, 90.0f}, 0.3f, 1.5f, 2.5f, 100000.0f, 1.0f / 3.0f};
  Items items;
  EXPECT_EQ(SerializeToolDef(&def, Record, 5, &items), 9);
  std::map<int, std::string> expected = {
      {5, " 7 11 2"}, {6, " 1.27 0.635 0 90"}, {7, " 0.3 1.5 2.5 100000"}, {8, " 0.3333333"}};
  EXPECT_EQ(items.text, expected);
  Items data;
  EXPECT_EQ(SerializeToolData(&def.tool, Record, 0, &data), 2);
  EXPECT_EQ(data.text.size(), 2u);
  EXPECT_EQ(SerializeToolDef(nullptr, Record, 0, &items), -1);
}

TEST(ToolSerializers, RoundTripsRestoreEveryField) {
  const ToolDef defs[] = {
      {{-3, 17, 32000, 0.175f, 0.1516f, 0.02f, 60.0f}, 0.01f, -2.5f, 1e-7f, 99999.0f, 1.2345678f},
      {{0, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f}, 0, 0, 0, 0, 0},  // no tool at all
      {{2147483647, 13, 1, 1.0f / 7.0f, 2.0f / 3.0f, 5e-5f, 3e6f}, 1.0f / 9.0f, 0, 0, 0, 7.5f},
  };
  // Seven significant digits carry each real.
  for (const ToolDef& def : defs) {
    Items items;
    SerializeToolDef(&def, Record, 1, &items);
    ToolDef back;
    std::memset(&back, 0x55, sizeof back);
    EXPECT_EQ(DeserializeToolDef(&back, Give, 1, &items), 5);
    EXPECT_EQ(back.tool.Id, def.tool.Id);
    EXPECT_EQ(back.tool.Type, def.tool.Type);
    EXPECT_EQ(back.tool.Turret, def.tool.Turret);
    const float got[] = {back.tool.D1, back.tool.H1, back.tool.D2, back.tool.H2, back.DepthPerPass,
                         back.Aux1,    back.Aux2,    back.Aux3,    back.Depth};
    const float want[] = {def.tool.D1, def.tool.H1, def.tool.D2, def.tool.H2, def.DepthPerPass,
                          def.Aux1,    def.Aux2,    def.Aux3,    def.Depth};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(got[i], want[i], std::fabs(want[i]) * 5e-7) << items.text[1] << " #" << i;
  }
}

TEST(ToolSerializers, ItemsThatCannotBeAToolAreRefused) {
  struct Case {
    const char* identity;
    const char* dimensions;
    const char* job;
    const char* depth;
    int result;
    float depth_read;
  } cases[] = {
      {" 1 11 0", " 1 1 0 90", " 0.5 0 0 0", " 2", 4, 2.0f},
      {" 1 11 0", " 1 1 0 90", " 0.5 0 0 0", " deep", 4, 0.0f},  // a Depth that is not a number
      {" 1 11", " 1 1 0 90", " 0.5 0 0 0", " 2", -1, 0.0f},      // too few integers
      {" 1 11 0", " 1 1 0", " 0.5 0 0 0", " 2", -1, 0.0f},       // too few reals
      {" 1 11 0", " 1 1 0 90", " 0.5 0 0", " 2", -1, 0.0f},      // too few job values
      {" 1 42 0", " 1 1 0 90", " 0.5 0 0 0", " 2", -1, 0.0f},    // no such type
      {" 1 11 0", " 1 nan 0 90", " 0.5 0 0 0", " 2", -1, 0.0f},
      {" 1 11 0", " 1 -1 0 90", " 0.5 0 0 0", " 2", -1, 0.0f},
      {" 1 11 99999", " 1 1 0 90", " 0.5 0 0 0", " 2", -1, 0.0f},  // turret beyond 16 bits
  };
  for (const Case& c : cases) {
    Items items;
    items.text = {{0, c.identity}, {1, c.dimensions}, {2, c.job}, {3, c.depth}};
    ToolDef def;
    std::memset(&def, 0x55, sizeof def);
    EXPECT_EQ(DeserializeToolDef(&def, Give, 0, &items), c.result) << c.identity << c.dimensions << c.job;
    EXPECT_FLOAT_EQ(def.Depth, c.depth_read) << c.identity << c.dimensions << c.job;
  }
}

TEST(ToolSerializers, AnItemLongerThanTheBufferIsCutThereAndRefused) {
  for (auto reader : {Give, GiveRaw}) {
    Items items;
    items.text = {{0, " 1 11 0" + std::string(300, ' ')}, {1, " 1 1 0 90"}};
    ToolData tool{};
    EXPECT_EQ(DeserializeToolData(&tool, reader, 0, &items), -1);
    items.text[0] = " 1 11 0";
    EXPECT_EQ(DeserializeToolData(&tool, reader, 0, &items), 2);
    EXPECT_EQ(tool.Type, 11);
  }
  ToolData tool{};
  EXPECT_EQ(DeserializeToolData(&tool, nullptr, 0, nullptr), -1);
}

}  // namespace
