// Checking command templates against the checked formatter with the values
// the driver expands them with, and the checks a device gets when it loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tesout/job.h"
#include "generic/device_load_check.h"
#include "generic/device_setting_table.h"
#include "base/safe_format.h"
#include "generic/template_check.h"
#include "platform/ui/scripted_user.h"
#include "support/config_bench.h"

namespace {

struct TemplateCase {
  const char* key;
  const char* text;
  int divisor;
  bool fault;          // a conversion produces nothing
  std::size_t offset;  // where, when it does
  DefinedVariables variables = kEveryVariable;  // the variables the device defines
};

TEST(TemplateCheck, ConversionsThatProduceNothingAreFaults) {
  const TemplateCase cases[] = {
      {"MoveDn", "PD%.0lf,%.0lf;", 0, false, 0},
      {"MoveDn", "%n", 0, true, 0},
      {"MoveUp", "PU%s,%5$lf;", 0, true, 2},           // a text conversion given a number
      {"MoveUp", "PU%.0lf,%.0lf,%.0lf;", 0, true, 14},  // three conversions, two values
      {"MoveUp", "PU%.2*0.5*lf,%.0lf;", 0, false, 0},   // the factor text is cut before expanding
      {"MoveUp", "PU%.2*0.5*lf,%.0lf;", 1, true, 2},    // Divisor 1 expands the text as it stands
      {"MoveDn", "PD%.0lf,%.0lf;%3", 0, false, 0},      // a variable reference
      {"Feed", "FE%3;%4", 0, false, 0},                 // references only
      {"MoveDn", "PD%.0lf,%.0lf;%3d", 0, false, 0},     // after the values, a digit makes a reference
      {"MoveDn", "PD%3d,%3d;", 0, false, 0},            // widths of value conversions
      {"MoveDn", "PD%.0lf,%.0lf;%lf", 0, true, 14},     // a conversion after the values has none
      {"MoveUp", "PU%d,%d;", 0, false, 0},              // converted, not dropped
      {"ArcCW", "G2X%.3fY%.3fI%.3fJ%.3f", 0, false, 0},
      {"ArcCW", "G2X%.3fY%.3fI%.3fJ%.3fK%.3f", 0, true, 23},
      {"AbsArc", "AA%.0lf,%.0lf,%.0lf;%p", 0, true, 20},
      {"SetPen", "SP%d;", 0, false, 0},
      {"SetPen", "SP%s;", 0, true, 2},
      {"StartJob", "IN;%s", 0, false, 0},
      {"StartJob", "IN;%d", 0, true, 3},
      {"PreLine", "N%d ", 0, false, 0},
      {"PreLine", "N%", 0, true, 1},
      {"PenDn", "PD;", 0, false, 0},
      {"PenDn", "FS%d;", 0, false, 0},
      {"PenDn", "FS%s;", 0, true, 2},
      {"Pause", "PS%s;", 0, false, 0},    // a tool or material pause gives a text
      {"Pause", "PS%n;", 0, true, 2},
      {"PauseDepth", "Z%.2f;", 0, false, 0},
      {"PauseCopy", "C%s;", 0, true, 1},
      {"AbsMove", "PA%n", 0, false, 0},   // sent as stored
      {"ToolInit", "%n", 0, false, 0},    // sent as stored
      {"MoveUp", "", 0, false, 0},
      {"MoveUp", "100%%;", 0, false, 0},
      // Expansions longer than the driver sends: the numbers are cut off.
      {"MoveDn", "PD%99999d,%.99999lf;", 0, true, 2},
      {"MoveDn", "PD%.0lf,%.99999lf;", 0, true, 8},
      {"MoveDn", "PD%996.0lf,%.0lf;", 0, true, 11},   // the first fits, the second is cut
      {"SetPen", "SP%30d;", 0, true, 2},                 // SetPen is expanded in 20 bytes
      {"PreLine", "N%80d ", 0, true, 1},
      {"PausePage", "PG%2000d;", 0, true, 2},
      {"Pause", "PS%5000s;", 0, true, 2},
      // Positional conversions, and references to variables the device lacks.
      {"MoveDn", "PD%2$lf,%1$lf;", 0, true, 2},
      {"MoveDn", "PD%.0lf,%.0lf;%2", 0, true, 14, 0x1},
      {"MoveDn", "PD%.0lf,%.0lf;%2", 0, false, 0, 0x3},
      {"MoveDn", "PD%.0lf,%.0lf;%2", 1, false, 0, 0},  // Divisor 1 sends no reference
      {"MoveDn", "PD%.0lf,%.0lf;%12", 0, true, 14},     // V12 is never sent by a reference
      {"MoveZ", "G1 Z%.4lf %2~", 0, true, 10, 0x1},
  };
  for (const TemplateCase& c : cases) {
    TemplateFault f = CheckTemplate(c.key, c.text, c.divisor, c.variables);
    EXPECT_EQ(f.found && f.dropsOutput, c.fault) << c.key << "=" << c.text << ": " << f.what;
    if (c.fault) {
      EXPECT_EQ(f.offset, c.offset) << c.key << "=" << c.text;
    }
  }
}

TEST(TemplateCheck, VariableDefinitionsCheckTheirCommand) {
  const TemplateCase cases[] = {
      {"V1", "Force,g,10,400,FS%d;", 0, false, 0},
      {"V1", "Feed,0.0166667in,1,500,F%.1f", 0, false, 0},
      {"V1", "Feed,in,1,500,F%s", 0, true, 15},
      {"V1", "Feed,in,1,500,F%n", 0, true, 15},
      {"V1", "Feed,in,1,500,VS;", 0, false, 0},
      {"V1", "incomplete", 0, false, 0},
      {"V1", "Force,g,10,400,FS%99999d;", 0, true, 17},
  };
  for (const TemplateCase& c : cases) {
    TemplateFault f = CheckVariableDefinition(c.text);
    EXPECT_EQ(f.found && f.dropsOutput, c.fault) << c.text << ": " << f.what;
    if (c.fault) {
      EXPECT_EQ(f.offset, c.offset) << c.text;
    }
  }
}

TEST(FormatFaults, DroppingFaultsAreToldFromConversions) {
  FormatArg d[] = {FormatArg::Double(1.5)};
  EXPECT_EQ(FindFormatFault("%.1f", d, 1).what, nullptr);
  FormatFault converted = FindFormatFault("%d", d, 1);
  ASSERT_NE(converted.what, nullptr);
  EXPECT_FALSE(converted.dropsOutput);
  FormatFault dropped = FindFormatFault("%d then %s", d, 1);  // the second has no value
  ASSERT_NE(dropped.what, nullptr);
  EXPECT_TRUE(dropped.dropsOutput);
  EXPECT_EQ(dropped.offset, 8u);
}

struct RangeCase {
  const char* section;
  const char* key;
  const char* value;
  bool refused;
};

TEST(DeviceSettingTable, SaneRangesOfResolutionsAndScales) {
  const RangeCase cases[] = {
      {"Setup", "page", "24000,12000,1016", false},
      {"Setup", "page", "16500,11700,2147483647", true},
      {"Setup", "page", "16500,11700,0", true},
      {"Setup", "page", "-1,11700,1016", true},
      {"Setup", "page", "10000001,11700,1016", true},
      {"Setup", "page", "1000,2000", false},
      {"Setup", "page", "24000,600000,1.016e3", true},
      {"Setup", "page", "24000.9,600000,1016", true},
      {"Setup", "page", "24000,12000,1016;", true},
      {"Setup", "ZRes", "1000", false},
      {"Setup", "zres", "0", true},
      {"Setup", "ZRes", "100001", true},
      {"Setup", "scale", "1000,2000,40", false},
      {"Setup", "scale", ",2000", false},  // an empty field keeps the resolution
      {"setup", "Scale", "1000,0", true},
      {"Setup", "scale", "1000,2000,999999", true},
      {"Setup", "DigitizeRes", "-5", true},
      {"Setup", "MaxVector", "99999999", false},
  };
  for (const RangeCase& c : cases) {
    const DeviceSettingDef* d = FindDeviceSetting(c.section, c.key);
    ASSERT_NE(d, nullptr) << c.key;
    EXPECT_EQ(!CheckSettingValue(*d, c.value).empty(), c.refused) << c.key << "=" << c.value;
  }
}

TEST(DeviceSettingTable, FindsEveryKindOfKey) {
  const char* known[][2] = {{"setup", "PAGE"}, {"Generic", "MoveDn"}, {"Tool3", "PenUp"}, {"Tool2", "ToolInit"},
                            {"MoveControl", "V12"}, {"Setup", "move4"}, {"TOOLS", "Tool 2 Type"},
                            {"Port Setup", "File Name"}, {"Generic", "PauseTool"}};
  for (const auto& k : known) EXPECT_NE(FindDeviceSetting(k[0], k[1]), nullptr) << k[0] << " " << k[1];
  const char* unknown[][2] = {{"Setup", "MaxVectr"}, {"Generic", "MoveDown"}, {"Tool5", "PenUp"},
                              {"MoveControl", "V"}, {"Generic", "ToolInit"}, {"Nowhere", "page"}};
  for (const auto& k : unknown) EXPECT_EQ(FindDeviceSetting(k[0], k[1]), nullptr) << k[0] << " " << k[1];
}

struct LoadCase {
  const char* ini;
  int loads;            // DEV_Load succeeds
  std::size_t faults;   // faulty templates
  const char* message;  // in the one box, "" for none
};

TEST(DeviceLoadCheck, OutOfRangeRefusesTheLoadAndFaultyTemplatesAreReported) {
  const LoadCase cases[] = {
      {"page=24000,12000,1016\n[Generic]\nMoveDn=PD%.0lf,%.0lf;\n", 1, 0, ""},
      {"page=16500,11700,2147483647\n", 0, 0, "page=16500,11700,2147483647"},
      {"scale=1000,0\n", 0, 0, "scale=1000,0"},
      {"[Generic]\nMoveDn=%n\n", 1, 1, "[Generic] MoveDn"},
      {"[Tool2]\nMoveUp=PU%s,%5$lf;\n", 1, 1, "[Tool2] MoveUp"},
      {"[MoveControl]\nV3=Speed,in,1,10,VS%s;\n", 1, 1, "[MoveControl] V3"},
      {"[Generic]\nMoveDn=PD%99999d,%.99999lf;\n", 1, 1, "[Generic] MoveDn"},
      {"[MoveControl]\nV1=Force,g,10,400,FS%d;\n[Generic]\nMoveDn=PD%2$lf,%1$lf;\n", 1, 1, "positional"},
      {"[MoveControl]\nV1=Force,g,10,400,FS%d;\n[Generic]\nMoveDn=PD%.0lf,%.0lf;%1\nMoveUp=PU%.0lf,%.0lf;%3\n", 1,
       1, "[Generic] MoveUp is refused: %3 names variable V3"},
  };
  for (const LoadCase& c : cases) {
    ui::script::ClearLog();
    ConfigBench bench(c.ini);  // loads the device
    std::vector<std::string> boxes = ui::script::BoxLog();
    ui::script::ClearLog();
    EXPECT_EQ(bench.Reload() != 0, c.loads != 0) << c.ini;
    if (c.loads) {
      EXPECT_EQ(DeviceTemplateFaults(), c.faults) << c.ini;
    }
    std::vector<std::string> again = ui::script::BoxLog();
    if (c.message[0] == '\0') {
      EXPECT_TRUE(boxes.empty() && again.empty()) << c.ini;
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u) << c.ini;
    EXPECT_NE(boxes[0].find(c.message), std::string::npos) << boxes[0];
    // A refused load says so every time; a faulty template is reported once.
    EXPECT_EQ(again.size(), c.loads ? 0u : 1u) << c.ini;
  }
}

}  // namespace
