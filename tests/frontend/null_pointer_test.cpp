// Every export that takes a pointer, called with null in a running job: it
// returns its failure result and the process goes on. The exports for which
// the interface gives null a meaning (DEV_ChangeTool's records, the host
// table, StartPrinter's job record, window handles) or ignores the pointer (DEV_DefSendMoveCtrl works on
// the library's own table) are not in the table.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "generic/default_handlers.h"
#include "tesout/job.h"
#include "frontend/movement.h"
#include "tesout/driver.h"
#include "generic/nc_record_functions.h"
#include "frontend/plot_primitives.h"
#include "generic/send_command.h"
#include "jobcontrol/tile_data.h"
#include "jobcontrol/tile_info.h"
#include "jobcontrol/tiling.h"
#include "setup/cut_data.h"
#include "transport/plot_head_data.h"
#include "support/job_bench.h"
#include "tesout/output.h"
#include "transport/comm_functions.h"
#include "transport/output_channel.h"

namespace {

// Calls with different signatures are wrapped to take nothing and return an int, so one loop can
// run them all.
struct NullCase {
  const char* name;
  std::function<int()> call;
  // This is 0 in each row except OpenComm, which reports failure as -1.
  int failure;  // the result expected
};

constexpr int kVoid = 0;  // the export returns nothing: the call itself is the test

// Gives a call without a result the shape that the table needs. The comparison with kVoid holds as
// soon as f returns, so such a row can fail only by not returning normally.
template <typename F>
std::function<int()> Void(F f) {
  // f is copied into the closure, because the returned function is called after Void has ended.
  return [f] {
    f();
    return kVoid;
  };
}

// All rows share one bench and one job, so whatever a call leaves behind is carried into the rows
// after it and into the final check.
TEST(NullPointers, EveryPointerExportFailsCleanly) {
  // The page entry gives GetDriverSpecs a key that exists, leaving the null output as the only
  // reason for that row to fail. The move templates let the last line of the test produce bytes.
  JobBench bench(BenchDevice{"page=24000,12000,1000\n", "MoveUp=PU%.0lf,%.0lf;\nMoveDn=PD%.0lf,%.0lf;\n", "", ""});
  // The job must be running before the table is used: movement calls also return 0 when no job has
  // started, and the rows would then pass without reaching the null pointer.
  DEV_Initial(BenchJob(0));
  // Valid partners for the null arguments. Rows such as "DEV_DefPlotMoveTo x" and
  // "DEV_DefPlotMoveTo y" pass one null each, so that a check on one pointer cannot hide a missing
  // check on the other. The lambdas capture these locals by reference, so they must outlive the
  // table.
  double x = 1.0, y = 2.0, z = 0.5;
  int32_t w = 100, h = 200;
  // A real text for GenericArcTo, whose row is meant to fail on the null arc record and not on the
  // text.
  char text[16] = "PU;";
  // DEV_ functions and their DEV_Def counterparts, such as DEV_TileSize and DEV_DefTileSize, have
  // separate rows, because either can be called directly and has to cope with null by itself.
  const NullCase cases[] = {
      {"DEV_DefLoadPenData", [] { return DEV_DefLoadPenData(nullptr); }, 0},
      {"DEV_DefWritePenData", [] { return DEV_DefWritePenData(nullptr); }, 0},
      {"DEV_LoadPenData", [] { return DEV_LoadPenData(nullptr); }, 0},
      {"DEV_WritePenData", [] { return DEV_WritePenData(nullptr); }, 0},
      {"DEV_DefPlotMoveTo x", [&] { return DEV_DefPlotMoveTo(nullptr, &y); }, 0},
      {"DEV_DefPlotMoveTo y", [&] { return DEV_DefPlotMoveTo(&x, nullptr); }, 0},
      {"DEV_DefPlotMoveToDbl", [&] { return DEV_DefPlotMoveToDbl(nullptr, nullptr); }, 0},
      {"DEV_DefPlotLineTo", [&] { return DEV_DefPlotLineTo(&x, nullptr); }, 0},
      {"DEV_DefPlotLineToDbl", [&] { return DEV_DefPlotLineToDbl(nullptr, &y); }, 0},
      {"DEV_DefPlotArcTo", [] { return DEV_DefPlotArcTo(nullptr); }, 0},
      {"DEV_DefPlotArcToDbl", [] { return DEV_DefPlotArcToDbl(nullptr); }, 0},
      {"DEV_DefPlot3dTo", [&] { return DEV_DefPlot3dTo(&x, &y, nullptr); }, 0},
      {"DEV_DefPlot3dToDbl", [&] { return DEV_DefPlot3dToDbl(nullptr, &y, &z); }, 0},
      {"DEV_DefSendArc", [] { return DEV_DefSendArc(nullptr, 0); }, 0},
      {"DEV_DefSendArcDbl", [] { return DEV_DefSendArcDbl(nullptr, 0); }, 0},
      {"DEV_DefTileSize", [] { return DEV_DefTileSize(nullptr); }, 0},
      {"DEV_SendMoveCtrl", [] { return DEV_SendMoveCtrl(nullptr, 0, 0); }, 0},
      {"DEV_DefTranslateCommand", [] { return DEV_DefTranslateCommand(nullptr); }, 0},
      {"DEV_TranslateCommand", [] { return DEV_TranslateCommand(nullptr); }, 0},
      {"DEV_DefReplaceLine", [&] { return DEV_DefReplaceLine(&x, &y, &z, nullptr, 0); }, 0},
      {"DEV_DefReplaceLine x", [] { return DEV_DefReplaceLine(nullptr, nullptr, nullptr, nullptr, 0); }, 0},
      {"DEV_ReplaceLine", [&] { return DEV_ReplaceLine(&x, nullptr, &z, nullptr, 0); }, 0},
      {"DEV_DefReplaceArc", [&] { return DEV_DefReplaceArc(&x, &y, nullptr, 0); }, 0},
      {"DEV_ReplaceArc", [] { return DEV_ReplaceArc(nullptr, nullptr, nullptr, 0); }, 0},
      {"GetDriverSpecs key", [] {
         // Room for three values, as many as the page entry holds, so only the key is at fault in
         // this row.
         double out[3];
         return GetDriverSpecs(nullptr, out);
       }, 0},
      {"GetDriverSpecs out", [] { return GetDriverSpecs("page", nullptr); }, 0},
      {"GetLibraryInstance", [] { return GetLibraryInstance(nullptr); }, 0},
      {"DEV_PlotMoveTo", [&] { return DEV_PlotMoveTo(nullptr, &y); }, 0},
      {"DEV_PlotLineTo", [&] { return DEV_PlotLineTo(&x, nullptr); }, 0},
      {"DEV_PlotLineTo both", [] { return DEV_PlotLineTo(nullptr, nullptr); }, 0},
      {"DEV_PlotArcTo", [] { return DEV_PlotArcTo(nullptr); }, 0},
      {"DEV_Plot3dTo", [&] { return DEV_Plot3dTo(&x, &y, nullptr); }, 0},
      {"DEV_SendArc", [] { return DEV_SendArc(nullptr, 0); }, 0},
      {"DEV_SendArcDbl", [] { return DEV_SendArcDbl(nullptr, 0); }, 0},
      {"Backslash", Void([] { Backslash(nullptr); }), kVoid},
      {"SendCommand", [] { return SendCommand(nullptr); }, 0},
      {"AdjustCmdAlloc", [] { return AdjustCmdAlloc(nullptr); }, 0},
      {"AdjustPrelineAlloc", [] { return AdjustPrelineAlloc(nullptr, 1); }, 0},
      {"GenericLineTo", [] { return GenericLineTo(1, 1, 0, 0, 1, nullptr, 1); }, 0},
      {"Generic3DLineTo", [] { return Generic3DLineTo(1, 1, 1, 0, 0, nullptr, 1); }, 0},
      {"GenericArcTo", [&] { return GenericArcTo(nullptr, 1, text, 0, 1, 1); }, 0},
      {"GenericArcDblTo", [] { return GenericArcDblTo(nullptr, 1, nullptr, 0, 1, 1); }, 0},
      {"GenericChangeTool", [] { return GenericChangeTool(nullptr, 1); }, 0},
      {"GetCoordinatesFromPosition width", [&] { return GetCoordinatesFromPosition(5, nullptr, &h); }, 0},
      {"GetCoordinatesFromPosition height", [&] { return GetCoordinatesFromPosition(5, &w, nullptr); }, 0},
      {"LoadTileData", [] { return LoadTileData(nullptr); }, 0},
      {"MovetoBotAndTile", Void([] { MovetoBotAndTile(nullptr, 0, 0, 0, 0, 0, 1000, 0, 0, 0); }), kVoid},
      {"MoveToBottom", Void([] { MoveToBottom(nullptr); }), kVoid},
      {"DEV_TileSize", [] { return DEV_TileSize(nullptr); }, 0},
      {"GetTileInfo", Void([] { GetTileInfo(nullptr); }), kVoid},
      {"SetTileInfo", Void([] { SetTileInfo(nullptr); }), kVoid},
      {"LoadCutData", [] { return LoadCutData(nullptr); }, 0},
      {"WriteCutData", [] { return WriteCutData(nullptr); }, 0},
      {"LoadPlotHeadData", [] { return LoadPlotHeadData(nullptr); }, 0},
      {"sendstr", [] { return sendstr(nullptr); }, 0},
      {"bsendstr", [] { return bsendstr(nullptr, 5); }, 0},
      {"OpenComm", [] { return OpenComm(nullptr, 0, 0); }, -1},
      {"ReadComm", [] { return ReadComm(0, nullptr, 5); }, 0},
      {"WriteComm", [] { return WriteComm(0, nullptr, 5); }, 0},
      {"GetCommString", [] { return GetCommString(0, 10, 5, 13, nullptr); }, 0},
  };
  // A wrong result is reported under the row's name and the loop goes on, but a crash ends the
  // whole process and the rows after it do not run.
  for (const NullCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.failure);
  }
  // The job goes on after all of them.
  bench.Take();
  // The same export failed with null in the table; with valid pointers it must now return 1. The
  // bytes left by the rows were dropped just before, so any output found next comes from this
  // line.
  EXPECT_EQ(DEV_PlotLineTo(&x, &y), 1);
  EXPECT_NE(bench.Take(), "");
}

}  // namespace
