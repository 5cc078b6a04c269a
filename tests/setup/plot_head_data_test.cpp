// The plot-head data record against its stored form in the device ini.
#include <gtest/gtest.h>

#include "transport/plot_head_data.h"
#include "support/temp_base.h"

namespace {

// Fills the record with values that are easy to recognize. The four fields at -7 must be replaced
// by a load, which has a default for each of them; the others keep their marks unless the ini
// gives a number.
PlotHeadData Marked() {
  PlotHeadData r;
  r.carried0 = 100;
  r.carried1 = 101;
  r.carried2 = 102;
  r.origin = r.end_point = r.port = r.spool_mode = -7;
  r.material_position = 44;
  r.carried8 = 108;
  r.material_orientation = 55;
  return r;
}

// The result depends on "setupplot" alone: a missing or short line gives 0 even when the port is
// valid. In that line the end point comes first and the origin second, so 308,534 loads as end
// point 308. Section and key names match in lower case too.
TEST(PlotHeadData, LoadsEachStoredForm) {
  struct Case {
    const char* ini;
    int result;
    int32_t end_point, origin, port, spool, position, orientation;
  } cases[] = {
      // Missing "setupplot": defaults, result 0; a missing port is 1.
      {"[Setup]\n", 0, 307, 536, 1, 0, 44, 55},
      {"[Setup]\nsetupplot=308,534\n[Port Setup]\nPort=6\nSpool=2\n", 1, 308, 534, 6, 2, 44, 55},
      // One number is not enough.
      {"[Setup]\nsetupplot=308\n", 0, 307, 536, 1, 0, 44, 55},
      // Ports outside 0..7 load as 1.
      {"[Port Setup]\nPort=9\n", 0, 307, 536, 1, 0, 44, 55},
      {"[Port Setup]\nPort=-1\n", 0, 307, 536, 1, 0, 44, 55},
      {"[port setup]\nport=7\n", 0, 307, 536, 7, 0, 44, 55},
      // Material words: a number replaces, anything else leaves the word.
      {"[Setup]\nMaterialPosition=3\nMaterialOrientation=2\n", 0, 307, 536, 1, 0, 3, 2},
      {"[Setup]\nMaterialPosition=x\nMaterialOrientation=\n", 0, 307, 536, 1, 0, 44, 55},
  };
  for (const Case& c : cases) {
    // Adds the ini text to each failure message of this pass, since the checks do not name their
    // case.
    SCOPED_TRACE(c.ini);
    TempBase base(c.ini);
    // A fresh record for each case, so that nothing loaded by the previous one can pass for a kept
    // value.
    PlotHeadData r = Marked();
    EXPECT_EQ(LoadPlotHeadData(&r), c.result);
    EXPECT_EQ(r.end_point, c.end_point);
    EXPECT_EQ(r.origin, c.origin);
    EXPECT_EQ(r.port, c.port);
    EXPECT_EQ(r.spool_mode, c.spool);
    EXPECT_EQ(r.material_position, c.position);
    EXPECT_EQ(r.material_orientation, c.orientation);
    // The carried fields have no stored form, so the load must leave the caller's values in place.
    EXPECT_EQ(r.carried0, 100);
    EXPECT_EQ(r.carried1, 101);
    EXPECT_EQ(r.carried2, 102);
    EXPECT_EQ(r.carried8, 108);
  }
}

TEST(PlotHeadData, StoreWritesTheStoredFormAndLoadsBack) {
  TempBase base("[Setup]\n");
  PlotHeadData r{};
  r.origin = 535;
  r.end_point = 308;
  r.port = 4;
  r.spool_mode = 1;
  r.material_position = 9;
  r.material_orientation = 3;
  StorePlotHeadData(r);

  std::string ini = base.ReadDeviceIni();
  // The line puts the end point before the origin, the reverse of the order in which they are set
  // above. The origin is also written under a key of its own.
  EXPECT_NE(ini.find("setupplot=308,535"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Origin=535"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Port=4"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Spool=1"), std::string::npos) << ini;

  // Loads into a marked record, so a field that was skipped would show its mark instead of the
  // stored value.
  PlotHeadData back = Marked();
  EXPECT_EQ(LoadPlotHeadData(&back), 1);
  EXPECT_EQ(back.origin, 535);
  EXPECT_EQ(back.end_point, 308);
  EXPECT_EQ(back.port, 4);
  EXPECT_EQ(back.spool_mode, 1);
  EXPECT_EQ(back.material_position, 9);
  EXPECT_EQ(back.material_orientation, 3);
}

}  // namespace
